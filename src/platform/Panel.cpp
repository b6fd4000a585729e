#include "platform/Panel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

Panel::Panel(Clip* parent, const QString& name, const QRectF& rect, const QBrush& brush,
             double radius)
    : Clip(parent, name), rect_(rect), brush_(brush), radius_(radius) {
    setFlag(ItemHasNoContents, brush == Qt::NoBrush);
}

void Panel::setRect(const QRectF& r) {
    prepareGeometryChange();
    rect_ = r;
    update();
}

void Panel::setBrush(const QBrush& b) {
    brush_ = b;
    setFlag(ItemHasNoContents, b == Qt::NoBrush && pen_ == Qt::NoPen);
    update();
}

void Panel::setPen(const QPen& p) {
    pen_ = p;
    setFlag(ItemHasNoContents, brush_ == Qt::NoBrush && pen_ == Qt::NoPen);
    update();
}

QRectF Panel::hitArea() const {
    const QRectF explicitArea = Clip::hitArea();
    return explicitArea.isEmpty() ? rect_ : explicitArea;
}

void Panel::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    p->setPen(pen_);
    p->setBrush(brush_);
    // Drawn in bands of device rows: the raster engine hands a fill of more than about a
    // hundred spans to the threads of its pool, whose wake-ups cost more than the fill.
    const QTransform t = p->worldTransform();
    // The bands reach past the rectangle by half the pen and the antialiased edge.
    const double scale = std::hypot(t.m11(), t.m12());
    if (!(scale > 0))
        return; // drawn at no size
    const double pen = pen_.style() == Qt::NoPen ? 0
                       : pen_.isCosmetic()       ? std::max(1.0, pen_.widthF()) / scale
                                                 : std::max(1.0 / scale, pen_.widthF());
    const QRect rows = t.mapRect(rect_.adjusted(-pen / 2, -pen / 2, pen / 2, pen / 2))
                           .toAlignedRect()
                           .adjusted(-2, -2, 2, 2);
    for (int y = rows.top(); y <= rows.bottom(); y += band) {
        p->save();
        p->resetTransform();
        p->setClipRect(QRect(rows.left(), y, rows.width(), band), Qt::IntersectClip);
        p->setWorldTransform(t);
        if (radius_ > 0)
            p->drawRoundedRect(rect_, radius_, radius_);
        else
            p->drawRect(rect_);
        p->restore();
    }
}

} // namespace platform
