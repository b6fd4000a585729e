#pragma once

#include <vector>

namespace platform {

// Where vibrations are felt: a phone's haptics service.
class HapticsOutput {
public:
    virtual ~HapticsOutput() = default;
    virtual void vibrate(int ms) = 0;
};

// The device's vibration motor. Every vibration is recorded, so that the app and its tests can
// see what a phone would have felt; a phone's haptics output, when one is set, feels it too.
class Vibrator {
public:
    static Vibrator& device();

    bool canVibrate() const { return canVibrate_; }
    void setCanVibrate(bool can) { canVibrate_ = can; }
    // Not owned; null on a desktop, and before the output goes away.
    void setOutput(HapticsOutput* output) { output_ = output; }
    void vibrate(int ms);
    const std::vector<int>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

private:
    bool canVibrate_ = true;
    HapticsOutput* output_ = nullptr;
    std::vector<int> history_;
};

} // namespace platform
