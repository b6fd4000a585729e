#pragma once

#include <QString>

namespace platform {

class Clip;

// Right-to-left layout of a panel of rows: what stands at the left moves to the right,
// texts align the other way and pictures turn to face the other side; texts themselves are
// never mirrored.
namespace Mirror {
// Lays the panel's children out across its width from the right when `rightToLeft`, from the
// left otherwise. Asking for the layout the panel already has changes nothing.
void layOut(Clip* panel, double width, bool rightToLeft);
// Whether a language is written from right to left.
bool isRightToLeft(const QString& languageCode);
} // namespace Mirror

} // namespace platform
