/*
 * Runs posted tasks on a fixed set of threads that share one queue under one mutex. Destruction
 * sets the stop flag, wakes the threads and joins them.
 */
#include "WorkerPool.h"

#include <utility>

namespace maker {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    posted_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void WorkerPool::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push(std::move(task));
    }
    posted_.notify_one();
}

void WorkerPool::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        posted_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
        // Empty here means stopping, so a thread leaves only once the queue is drained.
        if (tasks_.empty())
            return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop();
        // Released so that other threads can take tasks meanwhile, and so that a task may itself
        // call post().
        lock.unlock();
        task();
        lock.lock();
    }
}

} // namespace maker
