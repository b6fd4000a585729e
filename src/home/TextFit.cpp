/*
 * Sizes a field around its origin to hold its whole text, then scales it down to the column's
 * width.
 */
#include "home/TextFit.h"

#include "platform/TextField.h"

#include <algorithm>

namespace TextFit {

void fit(platform::TextField* field, double width, double height) {
    // For a column of 76, a text 98 wide gives a field of 100 and a scale of 0.76; one up to 74
    // wide keeps scale 1.
    const double w = std::max(width, field->textWidth() + 2);
    const double h = std::max(height, field->textHeight());
    field->setField(QRectF(-w / 2, -h / 2, w, h));
    field->setScaleXY(std::min(1.0, width / w));
}

} // namespace TextFit
