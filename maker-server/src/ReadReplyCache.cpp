#include "ReadReplyCache.h"

namespace maker {

ReadReplyCache::Body ReadReplyCache::find(int rows, const std::string& stamp) const {
    std::lock_guard lock(mutex_);
    const Entry& entry = entries_.at(static_cast<std::size_t>(rows));
    return entry.stamp == stamp ? entry.body : nullptr;
}

std::uint64_t ReadReplyCache::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

void ReadReplyCache::store(int rows, std::uint64_t generation, std::string stamp, Body body) {
    std::lock_guard lock(mutex_);
    if (generation == generation_)
        entries_.at(static_cast<std::size_t>(rows)) = Entry{std::move(body), std::move(stamp)};
}

void ReadReplyCache::invalidate() {
    std::lock_guard lock(mutex_);
    ++generation_;
    entries_.fill(Entry{});
}

} // namespace maker
