#include "RequestLog.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <utility>

namespace maker {

RequestLog::RequestLog(bool enabled) : enabled_(enabled) {
    if (!enabled_)
        return;
    writer_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            wake_.wait_for(lock, std::chrono::milliseconds(20));
            lock.unlock();
            writeOut();
            lock.lock();
        }
    });
}

RequestLog::~RequestLog() {
    if (!enabled_)
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
    writeOut();
}

void RequestLog::write(std::string_view route, int status, std::size_t replyBytes) {
    if (!enabled_)
        return;
    char rest[64];
    const int length =
        std::snprintf(rest, sizeof rest, " %.*s %d %zu\n", static_cast<int>(route.size()),
                      route.data(), status, replyBytes);
    if (length <= 0)
        return;
    const std::time_t now = std::time(nullptr);
    std::lock_guard lock(mutex_);
    if (pending_.size() >= maxPendingBytes) {
        ++dropped_;
        return;
    }
    if (now != stampSecond_) {
        std::tm utc{};
        gmtime_r(&now, &utc);
        char text[32];
        stamp_.assign(text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc));
        stampSecond_ = now;
    }
    pending_ += stamp_;
    pending_.append(rest, std::min(std::size_t(length), sizeof rest - 1));
}

void RequestLog::flush() {
    if (enabled_)
        writeOut();
}

void RequestLog::writeOut() {
    std::lock_guard output(outputMutex_);
    std::string lines;
    std::size_t dropped;
    {
        std::lock_guard lock(mutex_);
        lines.swap(pending_);
        dropped = std::exchange(dropped_, 0);
    }
    if (dropped > 0)
        lines += std::to_string(dropped) + " log lines dropped: standard error was not read\n";
    std::string_view left = lines;
    while (!left.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, left.data(), left.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // standard error is gone; nothing else can be done with the lines
        left.remove_prefix(std::size_t(n));
    }
}

} // namespace maker
