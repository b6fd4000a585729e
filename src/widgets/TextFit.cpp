/*
 * Fits texts by making each field wide enough for its text and then scaling it down to the column;
 * fit is a row of one.
 */
#include "widgets/TextFit.h"

#include "platform/controls/TextField.h"

#include <algorithm>

namespace TextFit {

void fit(platform::TextField* field, double width, double height) {
    fitTogether(std::span<platform::TextField* const>(&field, 1), width, height);
}

void fitTogether(std::span<platform::TextField* const> fields, double width, double height) {
    double widest = 0;
    for (const platform::TextField* f : fields)
        widest = std::max(widest, f->textWidth() + 2);
    // For a column of 100 and a widest text of 125, every field becomes 125 wide at scale 0.8; if
    // all fit, the scale is 1.
    const double w = std::max(width, widest);
    for (platform::TextField* f : fields) {
        const double h = std::max(height, f->textHeight());
        f->setField(QRectF(-w / 2, -h / 2, w, h));
        f->setScaleXY(width / w);
    }
}

} // namespace TextFit
