#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

namespace platform {

class Clip;

// Draws one clip and what it holds, alone, in its own coordinates: what lies above or beside
// it on the screen and the screen's own scaling take no part.
namespace Snapshot {
// The area `area` of the clip's coordinates drawn into an image of `pixels`, on `fill`.
QImage render(const Clip& clip, const QRectF& area, QSize pixels, const QColor& fill);
} // namespace Snapshot

} // namespace platform
