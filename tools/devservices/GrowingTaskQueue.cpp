#include "GrowingTaskQueue.h"

GrowingTaskQueue::GrowingTaskQueue(std::size_t maxThreads) : maxThreads_(maxThreads) {}

GrowingTaskQueue::~GrowingTaskQueue() {
    shutdown();
}

void GrowingTaskQueue::enqueue(std::function<void()> task) {
    {
        std::unique_lock lock(mutex_);
        if (stopping_) {
            // Too late for a worker; the connection still gets its answer.
            lock.unlock();
            task();
            return;
        }
        tasks_.push_back(std::move(task));
        // Every queued task needs an idle worker of its own, or a new one.
        if (tasks_.size() > idle_ && threads_.size() < maxThreads_)
            threads_.emplace_back([this] { work(); });
    }
    wake_.notify_one();
}

void GrowingTaskQueue::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void GrowingTaskQueue::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        --idle_;
        if (tasks_.empty())
            return; // stopping, and nothing left to run
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}
