#pragma once

#include "platform/io/Clock.h"
#include "platform/scene/Clip.h"

#include <QDomElement>
#include <QJsonArray>

#include <array>

class MeteoDB;
struct ReadReply;
class UpdateData;

// The scrolling list of the social panel: thirty rows made once and refilled from each read
// reply, seen through a fixed window of the panel, scrolled by dragging and refreshed by
// pulling it down past a threshold.
class Lista : public platform::Clip {
    Q_OBJECT
public:
    explicit Lista(platform::Clip* parent);

    static constexpr int numMax = 30;
    static constexpr double rowPitch = 38;
    static constexpr double hMask = 265;
    static constexpr double yDefault = 35;
    static constexpr double yUpdate = 111;
    static constexpr double yMax = 200;
    static constexpr double listX = -10;
    static constexpr double slideSeconds = 0.3;
    static constexpr int batchSize = 5;
    static constexpr int batchMs = 50;
    // The rows fade out over the window's last units; the last row scrolls up clear of them.
    static constexpr double fadeHeight = 18;

    // Content height the drag range is worked out from.
    double hLista = 500;
    // Made with the first reply that holds readings: a row shows only once it holds one.
    std::array<MeteoDB*, numMax> rows{};
    UpdateData* updata;

    // Fills the rows from a read reply; false (and nothing changed) when the reply was not a
    // JSON object.
    bool populateData(const ReadReply& reply);
    void setLang(const QDomElement& node);
    void updateUnits();
    // A refresh whose read failed: the list goes back to its place and the indicator stops,
    // the rows as they were.
    void refreshFailed();
    // Hidden while the panel rests out of sight; the rows filled meanwhile are laid out as it
    // shows again.
    void setShown(bool shown);
    // The home screen's permanent banner is shown and takes room at the bottom.
    bool bannerShown = false;
    // Works the drag range out again for the content height and the banner.
    void updateRectangle();
    // Where the list's y may be dragged, in the panel's coordinates.
    const QRectF& dragRect() const { return dragRect_; }

    // The list's part of the panel, in the panel's coordinates: touches anywhere on it drag
    // the list.
    static QRectF area() { return QRectF(0, yDefault, 480, hMask); }
    // The window the rows are seen through: the area down to where the panel ends it.
    QRectF window() const { return QRectF(0, yDefault, 480, windowBottom_ - yDefault); }
    // Works the drag range out again for it and the banner.
    void setWindowBottom(double y);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // Touches on the band beside the notch still scroll the list.
    QRectF hitArea() const override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void onPress(platform::Event& e);
    void onRelease();
    void slideTo(double y);
    void fillBatch();
    void buildRows();

    QRectF dragRect_;
    double windowBottom_ = yDefault + hMask;
    QJsonArray pending_;
    int next_ = 0;
    platform::Timer batchTimer_;
};
