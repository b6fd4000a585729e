#pragma once

#include "Reading.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace maker {

struct PendingWrite {
    Reading reading;
    std::int64_t arrival = 0;
    std::function<void(bool)> done;
    // When it was queued (set by submit()): a store's deadline for the write runs from here.
    std::chrono::steady_clock::time_point queued{};
};

// Writes go to one thread of their own: the writes that arrive while one group is being
// committed make the next group, committed together (one sync for the group), and each is
// reported, on that thread, only once its group's outcome is known.
class GroupCommitter {
public:
    // Stores a group and says, write by write, which are durable.
    using Commit = std::function<std::vector<bool>(const std::vector<PendingWrite>& group)>;
    explicit GroupCommitter(Commit commit);
    // Every write submitted is committed (or failed) and reported first.
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    void submit(PendingWrite write);

private:
    void loop();

    Commit commit_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::vector<PendingWrite> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace maker
