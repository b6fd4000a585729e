#include "platform/controls/Picture.h"

#include "platform/controls/Backdrop.h"
#include "platform/controls/DevicePixels.h"
#include "platform/drawing/Art.h"
#include "platform/scene/Stage.h"

#include <QGraphicsView>
#include <QPainter>

#include <cmath>

namespace platform {

Picture::Picture(Clip* parent, const QString& name, const QString& art, const QString& element)
    : Clip(parent, name), art_(art) {
    setFlag(ItemHasNoContents, false);
    setElement(element);
}

void Picture::setElement(const QString& element) {
    // Bounds never asked for are known to nothing that would need telling of the change.
    if (bounds_)
        prepareGeometryChange();
    element_ = element;
    bounds_.reset();
    drawn_ = QPixmap();
    turned_ = QPixmap();
    update();
}

const QRectF& Picture::bounds() const {
    if (!bounds_)
        bounds_ = Art::shared().bounds(art_, element_);
    return *bounds_;
}

QRectF Picture::hitArea() const {
    const QRectF explicitArea = Clip::hitArea();
    return explicitArea.isEmpty() ? bounds() : explicitArea;
}

bool Picture::upright(const QTransform& t) {
    return t.type() <= QTransform::TxScale && t.m11() > 0 && std::abs(t.m11() - t.m22()) < 1e-6;
}

double Picture::deviceScale(const QTransform& t) {
    // Rounded, so that float noise does not render the picture again.
    return std::max(0.01, std::round(std::hypot(t.m11(), t.m12()) * 100) / 100);
}

double Picture::deviceScaleIn(const QGraphicsItem& item) {
    const QGraphicsScene* scene = item.scene();
    if (!scene || scene->views().isEmpty())
        return 0;
    const QGraphicsView* view = scene->views().front();
    const double ratio = view->viewport()->devicePixelRatioF();
    return deviceScale(item.deviceTransform(view->viewportTransform()) *
                       QTransform::fromScale(ratio, ratio));
}

void Picture::releaseDrawn() {
    drawn_ = QPixmap();
    turned_ = QPixmap();
    drawnScale_ = 0;
    Art::shared().forget(art_, element_);
}

void Picture::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    if (bounds().isEmpty())
        return;
    if (composedInto_ && composedInto_->composes(this))
        return; // already on the screen, in the backdrop's picture
    const QTransform t = devicePixelTransform(p);
    const double scale = deviceScale(t);
    if (drawn_.isNull() || scale != drawnScale_) {
        drawn_ = Art::shared().pixmap(art_, element_, scale);
        turned_ = QPixmap();
        drawnScale_ = scale;
    }
    const QPixmap& pm = drawn_;
    if (pm.isNull())
        return;
    if (upright(t)) {
        // Upright and unstretched: the cached picture is already at device scale, so put it
        // on whole device pixels and copy it without filtering.
        const QPointF at = t.map(bounds().topLeft());
        p->save();
        setDevicePixelTransform(p);
        drawUpright(p, QPoint(qRound(at.x()), qRound(at.y())), pm);
        p->restore();
        return;
    }
    drawTurned(p, t, pm);
}

void Picture::drawTurned(QPainter* p, const QTransform& t, const QPixmap& pm) {
    // A turned picture (a hand) gets its smooth edges from a transparent pixel around it, into
    // which the filtered sampling fades, and not from the painter's antialiasing: that makes
    // several spans of each row along the edges, and a fill of more than about a hundred spans
    // is handed out by the raster engine between the threads of its pool, whose wake-ups cost
    // more than the fill. Without it a row is one span, and bands of rows as below keep each
    // call under that.
    if (turned_.isNull()) {
        turned_ = QPixmap(pm.size() + QSize(2, 2));
        turned_.fill(Qt::transparent);
        QPainter around(&turned_);
        around.setCompositionMode(QPainter::CompositionMode_Source);
        around.drawPixmap(1, 1, pm);
    }
    const QRectF& b = bounds();
    const double dx = b.width() / pm.width(), dy = b.height() / pm.height();
    const QRectF framed = b.adjusted(-dx, -dy, dx, dy);
    const QRect rows = t.mapRect(framed).toAlignedRect();
    for (int y = rows.top(); y <= rows.bottom(); y += blendBand) {
        p->save();
        setDevicePixelTransform(p);
        p->setClipRect(QRect(rows.left(), y, rows.width(), blendBand), Qt::IntersectClip);
        setDevicePixelTransform(p, t);
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        p->drawPixmap(framed, turned_, QRectF(turned_.rect()));
        p->restore();
    }
}

void Picture::drawUpright(QPainter* p, QPoint at, const QPixmap& pm) {
    // A plain copy is one call; a blend (transparent pixels, or faded) of more than about a
    // hundred rows is split by the raster engine between the threads of its pool, whose
    // wake-ups cost more than the blend itself. Bands of fewer rows are blended here, with
    // the same pixels.
    if (!pm.hasAlphaChannel() && p->opacity() >= 1) {
        p->drawPixmap(at, pm);
        return;
    }
    for (int y = 0; y < pm.height(); y += blendBand)
        p->drawPixmap(at + QPoint(0, y), pm, QRect(0, y, pm.width(), blendBand));
}

FrameClip::FrameClip(Clip* parent, const QString& name, const QString& art)
    : Picture(parent, name, art), frames_(Art::shared().frames(art)) {
    gotoAndStop(1);
}

QString FrameClip::currentLabel() const {
    return current_ >= 1 && current_ <= frames_.size() ? frames_[current_ - 1] : QString();
}

void FrameClip::gotoAndStop(int frame) {
    stop();
    if (frames_.isEmpty())
        return;
    current_ = std::clamp(frame, 1, int(frames_.size()));
    setElement(frames_[current_ - 1]);
}

bool FrameClip::gotoAndStop(const QString& label) {
    const int i = int(frames_.indexOf(label));
    if (i < 0)
        return false;
    gotoAndStop(i + 1);
    return true;
}

void FrameClip::gotoAndPlay(int frame) {
    gotoAndStop(frame);
    ticking_ = stage().clock().onFrame([this] {
        current_ = current_ % std::max(1, totalFrames()) + 1;
        if (!frames_.isEmpty())
            setElement(frames_[current_ - 1]);
    });
}

void FrameClip::stop() {
    ticking_.reset();
}

} // namespace platform
