#pragma once

#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QTransform>

#include <cmath>

namespace platform {

// The pictures are cached and placed in the device's own pixels. Qt keeps the device pixel
// ratio of a high-density screen out of the painter's world transform, so these put it back:
// without them a screen of ratio 2 shows every picture rendered at half its size and stretched.

inline double devicePixelRatio(const QPainter* p) {
    return p->device() ? p->device()->devicePixelRatio() : 1.0;
}

// From the item's coordinates to device pixels.
inline QTransform devicePixelTransform(const QPainter* p) {
    const double r = devicePixelRatio(p);
    return r == 1 ? p->worldTransform() : p->worldTransform() * QTransform::fromScale(r, r);
}

// Sets the painter's transform from a transform to device pixels; an identity one makes the
// painter draw in device pixels.
inline void setDevicePixelTransform(QPainter* p, const QTransform& t = QTransform()) {
    const double r = devicePixelRatio(p);
    p->setWorldTransform(r == 1 ? t : t * QTransform::fromScale(1 / r, 1 / r));
}

// The device's whole surface in device pixels.
inline QRect devicePixelRect(const QPainter* p) {
    if (!p->device())
        return {};
    const double r = devicePixelRatio(p);
    return QRect(0, 0, int(std::ceil(p->device()->width() * r)),
                 int(std::ceil(p->device()->height() * r)));
}

} // namespace platform
