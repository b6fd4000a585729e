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
    // Kept as its file's bytes, in the given format, until it is first drawn or asked for:
    // a picture on a page that is not open holds a fraction of its pixels' memory. The bytes
    // are those of a picture of the given size, read once already.
    Bitmap(Clip* parent, const QString& name, QByteArray encoded, QByteArray format, QSize size);
    const QImage& image() const;

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), size_); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    mutable QImage image_;
    mutable QByteArray encoded_;
    QByteArray format_;
    QSize size_;
};

} // namespace platform
