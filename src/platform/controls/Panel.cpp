#include "platform/controls/Panel.h"

#include "platform/controls/DevicePixels.h"
#include "platform/controls/Picture.h"

#include <QPainter>

#include <cmath>

namespace platform {

Panel::Panel(Clip* parent, const QString& name, const QRectF& rect, const QBrush& brush,
             double radius)
    : Clip(parent, name), rect_(rect), brush_(brush), radius_(radius) {
    setFlag(ItemHasNoContents, brush == Qt::NoBrush);
}

void Panel::setRect(const QRectF& r) {
    if (r == rect_)
        return;
    prepareGeometryChange();
    rect_ = r;
    kept_ = QPixmap();
    update();
}

void Panel::setRadius(double radius) {
    if (radius == radius_)
        return;
    radius_ = radius;
    kept_ = QPixmap();
    update();
}

void Panel::setBrush(const QBrush& b) {
    brush_ = b;
    kept_ = QPixmap();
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
    const QTransform t = devicePixelTransform(p);
    QRect rows = t.mapRect(rect_).toAlignedRect().adjusted(-2, -2, 2, 2);
    // Only the rows that can be seen: a veil over the whole screen reaches far past it.
    if (p->device())
        rows &= devicePixelRect(p);
    if (p->hasClipping())
        rows &= t.mapRect(p->clipBoundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (rows.isEmpty())
        return;
    if (radius_ <= 0 && brush_.style() == Qt::SolidPattern && t.type() <= QTransform::TxScale &&
        t.mapRect(rect_).contains(QRectF(rows))) {
        // Every pixel of the rows wholly inside (a veil reaching past the screen): a plain fill
        // of whole pixels, the same as the shape's, in bands of rows with no clip to set.
        p->save();
        setDevicePixelTransform(p);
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
    if (drawKept(p, t))
        return;
    for (int y = rows.top(); y <= rows.bottom(); y += band) {
        p->save();
        setDevicePixelTransform(p);
        p->setClipRect(QRect(rows.left(), y, rows.width(), band), Qt::IntersectClip);
        setDevicePixelTransform(p, t);
        drawShape(p);
        p->restore();
    }
}

bool Panel::drawKept(QPainter* p, const QTransform& t) const {
    // A rounded shape is rasterized whole for each band it is filled in. Drawn once into a
    // picture of its own at the same fraction of a pixel, it has the same coverage, and a
    // solid colour blended over the screen at that coverage gives the same pixels whether it
    // passes through the picture or not; a fade would round differently, so it draws as before.
    if (radius_ <= 0 || brush_.style() != Qt::SolidPattern || p->opacity() < 1 ||
        p->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QPointF whole(std::floor(t.dx()), std::floor(t.dy()));
    const QTransform within = t * QTransform::fromTranslate(-whole.x(), -whole.y());
    const bool smooth = p->testRenderHint(QPainter::Antialiasing);
    if (kept_.isNull() || within != keptAt_ || smooth != keptSmooth_) {
        const QRect area = within.mapRect(rect_).toAlignedRect().adjusted(-1, -1, 1, 1);
        if (qint64(area.width()) * area.height() > keptMostPixels)
            return false;
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter ip(&image);
        ip.setRenderHint(QPainter::Antialiasing, smooth);
        ip.setPen(Qt::NoPen);
        ip.setBrush(brush_);
        ip.setWorldTransform(within * QTransform::fromTranslate(-area.x(), -area.y()));
        drawShape(&ip);
        ip.end();
        kept_ = QPixmap::fromImage(std::move(image));
        keptAt_ = within;
        keptSmooth_ = smooth;
        keptOrigin_ = area.topLeft();
    }
    p->save();
    setDevicePixelTransform(p);
    Picture::drawUpright(p, keptOrigin_ + whole.toPoint(), kept_);
    p->restore();
    return true;
}

} // namespace platform
