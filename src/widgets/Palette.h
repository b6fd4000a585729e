#pragma once

#include <QColor>

// The ink of the dial's registers and the light text of the dark pages.
namespace Palette {
inline const QColor dialInk{0x2b, 0x2f, 0x36};
inline const QColor dialInkSoft{0x5c, 0x58, 0x4e};
inline const QColor pageInk{0xe9, 0xed, 0xf4};
} // namespace Palette
