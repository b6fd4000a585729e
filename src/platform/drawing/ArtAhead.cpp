#include "platform/drawing/ArtAhead.h"

namespace platform {

ArtAhead::ArtAhead(Clock& clock, Art& art) : clock_(clock), art_(art), timer_(clock, tickMs, true) {
    timer_.onTimeout = [this] { tick(); };
}

void ArtAhead::add(const QString& name, const QString& element, double scale) {
    if (scale <= 0)
        return;
    wanted_.push_back({name, element, scale});
    if (!timer_.running())
        timer_.start();
}

void ArtAhead::tick() {
    // Something is moving, or was a moment ago: its frames come first.
    if (clock_.framesWanted()) {
        restingTicks_ = 0;
        return;
    }
    if (++restingTicks_ * tickMs < restMs)
        return;
    // One band, or the look-up of a picture that needs none.
    if (!current_ && !wanted_.empty()) {
        const Wanted w = wanted_.front();
        wanted_.pop_front();
        current_ = art_.drawAhead(w.name, w.element, w.scale);
    } else if (current_ && current_->step()) {
        current_.reset();
    }
    if (!busy())
        timer_.stop();
}

} // namespace platform
