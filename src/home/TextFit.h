#pragma once

class QRectF;
namespace platform {
class TextField;
}

// Keeps a one-line text inside a column: the field is centred on the clip's origin, and a text
// wider than the column is shrunk as a whole (label and value keep their proportions) rather
// than cut off.
namespace TextFit {
void fit(platform::TextField* field, double width, double height);
} // namespace TextFit
