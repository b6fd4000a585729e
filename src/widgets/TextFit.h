#pragma once

#include <initializer_list>
#include <span>

namespace platform {
class TextField;
}

// Keeps one-line texts inside their columns: each field is centred on its clip's origin, and
// texts wider than the column are shrunk as a whole (label and value keep their proportions)
// rather than cut off.
namespace TextFit {
void fit(platform::TextField* field, double width, double height);
// A row of fields that belong together share one scale, set by the widest, so that they keep
// one size.
void fitTogether(std::span<platform::TextField* const> fields, double width, double height);
} // namespace TextFit
