#pragma once

#include <QAccessible>

#include <vector>

namespace platform {

class Clip;

// The display tree as assistive technology and the keyboard see it: only clips with a role,
// only while they can be seen, containers passed through.
namespace AccessibleTree {
// Shown now: it and its ancestors visible, inside the screen and any mask it lies in, and not
// under a layer above it that takes the touches there (an open page, a pop-up, the tutorial).
bool exposed(const Clip& clip);
// The accessible clips that stand directly under this one, in the order of the screen.
std::vector<Clip*> children(const Clip& clip);
// The nearest accessible ancestor; nullptr when the clip stands at the screen's own level.
Clip* parent(const Clip& clip);
// The controls that take the keyboard's focus now, in the order of the screen.
std::vector<Clip*> focusable(const Clip& root);
bool isControl(QAccessible::Role role);
// Moves `list` vertically, within the y range [top, bottom] of its parent, by as little as puts
// `target` inside `window` (the parent's coordinates): a focused row comes into view.
void scrollListToShow(Clip& list, const QRectF& window, double top, double bottom,
                      const Clip& target);
// What a tap at the control's centre does.
void activate(Clip& clip);
// A row read as one line: the visible texts of its subtree, in order, joined by commas.
QString lineOf(const Clip& clip);
// The role's name as the dump writes it ("Button", "StaticText").
QString roleName(QAccessible::Role role);
} // namespace AccessibleTree

} // namespace platform
