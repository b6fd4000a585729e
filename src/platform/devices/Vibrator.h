#pragma once

#include <vector>

namespace platform {

// The device's vibration motor. A desktop has none: vibrations are recorded, so that the app
// and its tests can see what a phone would have felt.
class Vibrator {
public:
    static Vibrator& device();

    bool canVibrate() const { return canVibrate_; }
    void setCanVibrate(bool can) { canVibrate_ = can; }
    void vibrate(int ms);
    const std::vector<int>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

private:
    bool canVibrate_ = true;
    std::vector<int> history_;
};

} // namespace platform
