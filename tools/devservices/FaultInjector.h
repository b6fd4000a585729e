#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

enum class FaultMode { None, Fail, Hang, Garbage, Deep };

// Makes the next N service requests go wrong in one chosen way. Shared by the request threads.
class FaultInjector {
public:
    // A held request is let go after `hangLimit` at the latest; at most `maxHeld` are held at
    // once, so that holding never starves the threads that serve everyone else.
    FaultInjector(std::chrono::milliseconds hangLimit, int maxHeld);

    static std::optional<FaultMode> modeNamed(std::string_view name);
    static const char* nameOf(FaultMode mode);

    // Replaces what was armed before; a count of 0 or the mode None disarms.
    void arm(FaultMode mode, int count);
    // Disarms and lets every held request go.
    void clear();
    // Lets every held request go and holds no more: the server is stopping.
    void shutdown();
    // The fault for the next service request, using up one of the armed count.
    FaultMode take();
    // Holds the calling request until clear(), shutdown() or the hang limit. False, at once,
    // when the most requests are held already or the server is stopping.
    bool hold();
    // "mode=fail remaining=3 held=0"
    std::string describe() const;
    int held() const;

private:
    const std::chrono::milliseconds hangLimit_;
    const int maxHeld_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    FaultMode mode_ = FaultMode::None;
    int remaining_ = 0;
    int held_ = 0;
    unsigned releases_ = 0;
    bool stopping_ = false;
};
