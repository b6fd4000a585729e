#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The server's connection workers: a pool that adds a thread whenever work arrives and none is
// idle, up to a ceiling. Held requests and idle keep-alive connections each occupy a thread;
// a fixed small pool would let them starve everyone else.
class GrowingTaskQueue : public httplib::TaskQueue {
public:
    explicit GrowingTaskQueue(std::size_t maxThreads);
    ~GrowingTaskQueue() override;

    void enqueue(std::function<void()> task) override;
    // Runs what is queued, then joins every worker.
    void shutdown() override;

private:
    void work();

    const std::size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};
