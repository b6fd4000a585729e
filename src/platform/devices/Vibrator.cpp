/*
 * Keeps one shared record of accepted vibrations and passes them on to an output when set.
 */
#include "platform/devices/Vibrator.h"

namespace platform {

Vibrator& Vibrator::device() {
    static Vibrator vibrator;
    return vibrator;
}

void Vibrator::vibrate(int ms) {
    if (!canVibrate_ || ms <= 0)
        return;
    history_.push_back(ms);
    if (output_)
        output_->vibrate(ms);
}

} // namespace platform
