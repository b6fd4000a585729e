#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace maker {

// Encoded read replies by row count, dropped whenever a reading is stored. A reply built from
// the store is kept only if no write happened since its build began (the generation has not
// moved), so a read that raced a write can never leave a stale list behind. Writes by other
// servers show in the store's change stamp: a reply is found only under the stamp that was
// current when its build began.
class ReadReplyCache {
public:
    static constexpr int maxRows = 30;
    using Body = std::shared_ptr<const std::string>;

    Body find(int rows, const std::string& stamp) const;
    std::uint64_t generation() const;
    void store(int rows, std::uint64_t generation, std::string stamp, Body body);
    void invalidate();

private:
    mutable std::mutex mutex_;
    std::uint64_t generation_ = 0;
    struct Entry {
        Body body;
        std::string stamp;
    };
    std::array<Entry, maxRows + 1> entries_;
};

} // namespace maker
