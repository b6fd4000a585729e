#pragma once

#include <QRectF>

namespace platform {

class Clip;

// Where a clip lies on the design canvas: what it draws, or, for a clip that draws nothing
// itself, its touch area and its visible descendants together. A clip with none of these is
// an empty box at its origin. Scripts, the dump, the keyboard focus and assistive technology
// all place a clip by this one rule.
QRectF sceneBounds(const Clip& clip);

} // namespace platform
