#pragma once

namespace platform {

// The accessible interfaces of the display kit: the view stands for the screen, each exposed
// clip with a role for itself (AccessibleTree says which). Installed once, before the first
// view is shown.
namespace ClipAccessible {
void install();
} // namespace ClipAccessible

} // namespace platform
