/*
 * Commits queued writes on one thread: submit() adds under the mutex, and loop() takes the whole
 * queue, commits it unlocked and reports each result.
 */
#include "GroupCommitter.h"

#include <utility>

namespace maker {

// thread_ is declared last, so loop() starts with the other members already built.
GroupCommitter::GroupCommitter(Commit commit)
    : commit_(std::move(commit)), thread_([this] { loop(); }) {}

GroupCommitter::~GroupCommitter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

void GroupCommitter::submit(PendingWrite write) {
    if (write.queued == std::chrono::steady_clock::time_point{})
        write.queued = std::chrono::steady_clock::now();
    bool wasEmpty;
    {
        std::lock_guard lock(mutex_);
        wasEmpty = queue_.empty();
        queue_.push_back(std::move(write));
    }
    // The loop sleeps only on an empty queue, so later writes need no wake-up.
    if (wasEmpty)
        queued_.notify_one();
}

void GroupCommitter::loop() {
    std::vector<PendingWrite> group;
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Reached empty only when stopping, so queued writes are drained first.
        if (queue_.empty())
            return;
        // Everything queued so far is one group; what comes meanwhile waits for the next.
        group.clear();
        group.swap(queue_);
        lock.unlock();
        // Needs one result per write, in the group's order.
        const std::vector<bool> stored = commit_(group);
        for (std::size_t i = 0; i < group.size(); ++i)
            group[i].done(stored[i]);
        lock.lock();
    }
}

} // namespace maker
