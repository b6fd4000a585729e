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

void Panel::drawShape(QPainter* p) const {
    if (radius_ > 0)
        p->drawRoundedRect(rect_, radius_, radius_);
    else
        p->drawRect(rect_);
}

void Panel::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    if (brush_ != Qt::NoBrush)
        fill(p);
    if (pen_ != Qt::NoPen) {
        // The outline in one stroke: a stroke cut into bands is not drawn the same.
        p->setPen(pen_);
        p->setBrush(Qt::NoBrush);
        drawShape(p);
    }
}

void Panel::fill(QPainter* p) const {
    // Filled in bands of device rows: the raster engine hands a fill of more than about a
    // hundred spans to the threads of its pool, whose wake-ups cost more than the fill.
    p->setPen(Qt::NoPen);
    p->setBrush(brush_);
    const QTransform t = p->worldTransform();
    QRect rows = t.mapRect(rect_).toAlignedRect().adjusted(-2, -2, 2, 2);
    // Only the rows that can be seen: a veil over the whole screen reaches far past it.
    if (p->device())
        rows &= QRect(0, 0, p->device()->width(), p->device()->height());
    if (p->hasClipping())
        rows &= t.mapRect(p->clipBoundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (rows.isEmpty())
        return;
    if (radius_ <= 0 && brush_.style() == Qt::SolidPattern && t.type() <= QTransform::TxScale &&
        t.mapRect(rect_).contains(QRectF(rows))) {
        // Every pixel of the rows wholly inside (a veil reaching past the screen): a plain fill
        // of whole pixels, the same as the shape's, in bands of rows with no clip to set.
        p->save();
        p->resetTransform();
        for (int y = rows.top(); y <= rows.bottom(); y += solidBand)
            p->fillRect(
                QRect(rows.left(), y, rows.width(), std::min(solidBand, rows.bottom() - y + 1)),
                brush_.color());
        p->restore();
        return;
    }
    if (rows.height() <= band) {
        drawShape(p); // few enough spans for one call
        return;
    }
    for (int y = rows.top(); y <= rows.bottom(); y += band) {
        p->save();
        p->resetTransform();
        p->setClipRect(QRect(rows.left(), y, rows.width(), band), Qt::IntersectClip);
        p->setWorldTransform(t);
        drawShape(p);
        p->restore();
    }
}

} // namespace platform
