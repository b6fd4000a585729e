#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace maker {

// A token bucket per client address: each client may send `burst` requests at once and then
// `perSecond` a second. Time is passed in, so tests drive it without waiting. The table of
// clients is bounded: idle clients are forgotten first, and when every tracked client is busy
// a new one is refused rather than letting the table grow without end.
class RateLimiter {
public:
    using Time = std::chrono::steady_clock::time_point;

    // perSecond 0 turns the limit off.
    RateLimiter(double perSecond, double burst, std::size_t maxClients = 10000);

    bool allow(std::string_view client, Time now);
    std::size_t trackedClients() const;

private:
    struct Bucket {
        double tokens;
        Time last;
    };

    void forgetIdle(Time now);

    double perSecond_;
    double burst_;
    std::size_t maxClients_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace maker
