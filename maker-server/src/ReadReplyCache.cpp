#include "ReadReplyCache.h"

namespace maker {

ReadReplyCache::Body ReadReplyCache::find(int rows) const {
    std::lock_guard lock(mutex_);
    return bodies_.at(static_cast<std::size_t>(rows));
}

std::uint64_t ReadReplyCache::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

void ReadReplyCache::store(int rows, std::uint64_t generation, Body body) {
    std::lock_guard lock(mutex_);
    if (generation == generation_)
        bodies_.at(static_cast<std::size_t>(rows)) = std::move(body);
}

void ReadReplyCache::invalidate() {
    std::lock_guard lock(mutex_);
    ++generation_;
    bodies_.fill(nullptr);
}

} // namespace maker
