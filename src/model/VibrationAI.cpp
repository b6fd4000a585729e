/*
 * Drives the vibration motor, quietly ignoring a request when vibraMode or the device forbids it.
 */
#include "model/VibrationAI.h"

#include "model/Model.h"
#include "platform/devices/Vibrator.h"

void VibrationAI::vibra(int ms) {
    platform::Vibrator& motor = platform::Vibrator::device();
    if (Model::instance().vibraMode && motor.canVibrate())
        motor.vibrate(ms);
}
