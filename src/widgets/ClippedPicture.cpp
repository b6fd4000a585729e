/*
 * Draws a picture through a window fixed in its parent, clipping to the part that visiblePart
 * finds.
 */
#include "widgets/ClippedPicture.h"

#include <QPainter>

ClippedPicture::ClippedPicture(platform::Clip* parent, const QString& name, const QString& art,
                               const QRectF& window)
    : platform::Picture(parent, name, art), window_(window) {}

// The window shifts against the picture's position: with the picture at y 80, a window from -250
// to 100 becomes -330 to 20.
QRectF ClippedPicture::visiblePart() const {
    // The picture is only ever moved, never turned or scaled, inside its parent.
    return boundingRect() & window_.translated(-pos());
}

void ClippedPicture::paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) {
    const QRectF part = visiblePart();
    if (part.isEmpty())
        return;
    p->save();
    p->setClipRect(part, Qt::IntersectClip);
    platform::Picture::paint(p, o, w);
    p->restore();
}
