#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace maker {

// A few connections that threads borrow one at a time, so that reads never wait for each
// other while a connection is free. Each thread starts looking at a connection of its own,
// so that threads seldom meet on one.
template <typename Connection> class ConnectionPool {
public:
    explicit ConnectionPool(int size) {
        for (int i = 0; i < size; ++i)
            slots_.push_back(std::make_unique<Slot>());
    }

    int size() const { return static_cast<int>(slots_.size()); }
    Connection& at(int i) { return slots_[static_cast<std::size_t>(i)]->connection; }

    // Calls use(connection) on a free connection, waiting for one when none is.
    template <typename Use> auto with(Use&& use) {
        Slot& slot = freeSlot();
        std::lock_guard lock(slot.mutex, std::adopt_lock);
        return use(slot.connection);
    }

private:
    struct Slot {
        std::mutex mutex;
        Connection connection;
    };

    Slot& freeSlot() {
        static std::atomic<unsigned> threads = 0;
        thread_local const unsigned first = threads++;
        const auto count = static_cast<unsigned>(slots_.size());
        for (unsigned i = 0; i < count; ++i) {
            Slot& slot = *slots_[(first + i) % count];
            if (slot.mutex.try_lock())
                return slot;
        }
        Slot& slot = *slots_[first % count];
        slot.mutex.lock();
        return slot;
    }

    std::vector<std::unique_ptr<Slot>> slots_;
};

} // namespace maker
