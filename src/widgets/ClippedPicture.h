#pragma once

#include "platform/controls/Picture.h"

// A picture seen only through a fixed window of its parent, however it moves: the mercury in
// the thermometer's bore.
class ClippedPicture : public platform::Picture {
    Q_OBJECT
public:
    // window: in the parent's coordinates.
    ClippedPicture(platform::Clip* parent, const QString& name, const QString& art,
                   const QRectF& window);

    const QRectF& window() const { return window_; }
    // What of the picture shows now, in its own coordinates.
    QRectF visiblePart() const;

    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override;

private:
    QRectF window_;
};
