/*
 * Keeps the armed mode, its remaining count and the number of held requests under one mutex.
 * Request threads call take() and, when told to hang, hold(), which waits on a condition variable
 * until clear(), shutdown() or the time limit. remaining_ is 0 exactly when mode_ is None, and
 * each change must keep the two in step.
 */
#include "FaultInjector.h"

FaultInjector::FaultInjector(std::chrono::milliseconds hangLimit, int maxHeld)
    : hangLimit_(hangLimit), maxHeld_(maxHeld) {}

std::optional<FaultMode> FaultInjector::modeNamed(std::string_view name) {
    if (name == "fail")
        return FaultMode::Fail;
    if (name == "hang")
        return FaultMode::Hang;
    if (name == "garbage")
        return FaultMode::Garbage;
    if (name == "deep")
        return FaultMode::Deep;
    if (name == "none")
        return FaultMode::None;
    return std::nullopt;
}

const char* FaultInjector::nameOf(FaultMode mode) {
    switch (mode) {
    case FaultMode::Fail:
        return "fail";
    case FaultMode::Hang:
        return "hang";
    case FaultMode::Garbage:
        return "garbage";
    case FaultMode::Deep:
        return "deep";
    case FaultMode::None:
        break;
    }
    return "none";
}

void FaultInjector::arm(FaultMode mode, int count) {
    std::lock_guard lock(mutex_);
    // A negative count disarms too, and None with a count of 5 is stored with 0 remaining.
    mode_ = count > 0 ? mode : FaultMode::None;
    remaining_ = mode_ == FaultMode::None ? 0 : count;
}

void FaultInjector::clear() {
    {
        std::lock_guard lock(mutex_);
        mode_ = FaultMode::None;
        remaining_ = 0;
        // A counter needs no resetting: each waiter compares it with the value it saw on entry, so
        // an earlier clear() can't release a later hold().
        ++releases_;
    }
    released_.notify_all();
}

void FaultInjector::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ++releases_;
    }
    released_.notify_all();
}

FaultMode FaultInjector::take() {
    std::lock_guard lock(mutex_);
    if (remaining_ == 0)
        return FaultMode::None;
    const FaultMode mode = mode_;
    if (--remaining_ == 0)
        mode_ = FaultMode::None;
    return mode;
}

bool FaultInjector::hold() {
    std::unique_lock lock(mutex_);
    if (stopping_ || held_ >= maxHeld_)
        return false;
    ++held_;
    const unsigned release = releases_;
    // The mutex is given up during the wait, so other threads can still arm, take and clear. The
    // condition is checked again after each wake-up, which covers spurious ones.
    released_.wait_for(lock, hangLimit_, [&] { return releases_ != release || stopping_; });
    --held_;
    return true;
}

std::string FaultInjector::describe() const {
    std::lock_guard lock(mutex_);
    return std::string("mode=") + nameOf(mode_) + " remaining=" + std::to_string(remaining_) +
           " held=" + std::to_string(held_);
}

int FaultInjector::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}
