#pragma once

#include "platform/controls/Picture.h"

#include <vector>

namespace platform {

// The opaque picture behind everything, and the pictures that never move over it (a bezel, a
// dial): drawn into one picture of the part of the screen it covers, made once per size and
// copied on every repaint, in place of a copy and a blend each. A picture laid over it is
// part of that picture only while it is shown upright at full opacity; otherwise it draws
// itself, as before. Nothing that moves may lie between the backdrop and those pictures.
class Backdrop : public Picture {
    Q_OBJECT
public:
    Backdrop(Clip* parent, const QString& name, const QString& art);

    void compose(Picture* above);
    // A picture that moves over the backdrop and hides it with an opaque middle (a panel):
    // what lies under that middle is not copied while it is shown upright, unclipped, at full
    // opacity.
    void coverWith(Picture* above);
    // Whether the picture is in what the backdrop drew last.
    bool composes(const Picture* picture) const;

    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override;

private:
    struct Layer {
        Picture* picture;
        double scale;
        QPoint at; // device pixel of the picture's top left
        bool operator==(const Layer&) const = default;
    };
    // Shown at full opacity, upright and unstretched under the device transform t: its pixels
    // on the screen are its picture's.
    static bool shownAsDrawn(const Picture* p, const QTransform& t);
    std::vector<Layer> layersUnder(const QTransform& device) const;
    void recompose(const std::vector<Layer>& layers, const QRect& area);
    // Whether the layers are those drawn last with more over them, on the same area.
    bool addsLayersOnTop(const std::vector<Layer>& layers, const QRect& area) const;
    void addOnTop(const std::vector<Layer>& layers);
    // Draws the layers of drawnLayers_ from `from` on into target, which covers area.
    void layOver(QPaintDevice& target, const QRect& area, std::vector<Layer>::const_iterator from);
    QRegion uncovered(const QRect& area, const QTransform& device) const;

    std::vector<Picture*> above_;
    struct Cover {
        Picture* picture;
        // The opaque area of the picture's art at a scale, in its pixels.
        QString element;
        double scale = 0;
        QRect opaque;
    };
    mutable std::vector<Cover> covers_;
    std::vector<Layer> drawnLayers_;
    QRect drawnArea_;
    bool openBase_ = false;
    QPixmap drawn_;
};

} // namespace platform
