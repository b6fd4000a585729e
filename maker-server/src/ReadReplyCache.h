#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace maker {

// Encoded read replies by row count, dropped whenever a reading is stored. A reply built from
// the store is kept only if no write happened since its build began (the generation has not
// moved), so a read that raced a write can never leave a stale list behind.
class ReadReplyCache {
public:
    static constexpr int maxRows = 30;
    using Body = std::shared_ptr<const std::string>;

    Body find(int rows) const;
    std::uint64_t generation() const;
    void store(int rows, std::uint64_t generation, Body body);
    void invalidate();

private:
    mutable std::mutex mutex_;
    std::uint64_t generation_ = 0;
    std::array<Body, maxRows + 1> bodies_;
};

} // namespace maker
