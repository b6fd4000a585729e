#include "platform/Panel.h"

#include <QPainter>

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
    if (radius_ > 0)
        p->drawRoundedRect(rect_, radius_, radius_);
    else
        p->drawRect(rect_);
}

} // namespace platform
