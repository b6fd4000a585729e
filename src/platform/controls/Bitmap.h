#pragma once

#include "platform/scene/Clip.h"

#include <QImage>

namespace platform {

// A picture that came from outside, drawn as it is: at its own size, its top left at the
// clip's origin.
class Bitmap : public Clip {
    Q_OBJECT
public:
    Bitmap(Clip* parent, const QString& name, QImage image);
    const QImage& image() const { return image_; }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), image_.size()); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    QImage image_;
};

} // namespace platform
