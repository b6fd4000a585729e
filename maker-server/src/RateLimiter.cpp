#include "RateLimiter.h"

#include <algorithm>

namespace maker {

RateLimiter::RateLimiter(double perSecond, double burst, std::size_t maxClients)
    : perSecond_(perSecond), burst_(std::max(burst, 1.0)), maxClients_(maxClients) {}

bool RateLimiter::allow(std::string_view address, Time now) {
    if (perSecond_ <= 0)
        return true;
    const std::string client(address);
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(client);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxClients_)
            forgetIdle(now);
        if (buckets_.size() >= maxClients_)
            return false;
        it = buckets_.emplace(client, Bucket{burst_, now}).first;
    }
    Bucket& bucket = it->second;
    // A clock that steps back (it should not) must not hand out tokens.
    const double elapsed = std::max(0.0, std::chrono::duration<double>(now - bucket.last).count());
    bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
    bucket.last = std::max(bucket.last, now);
    if (bucket.tokens < 1)
        return false;
    bucket.tokens -= 1;
    return true;
}

std::size_t RateLimiter::trackedClients() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

void RateLimiter::forgetIdle(Time now) {
    // A client whose bucket has refilled is indistinguishable from a new one.
    std::erase_if(buckets_, [&](const auto& entry) {
        const double elapsed = std::chrono::duration<double>(now - entry.second.last).count();
        return entry.second.tokens + elapsed * perSecond_ >= burst_;
    });
}

} // namespace maker
