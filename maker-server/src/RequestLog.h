#pragma once

#include <condition_variable>
#include <cstddef>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace maker {

// One line per request on standard error: time, route, status, reply size. Nothing a client
// sent goes in (no body, no query, no installation id, no made-up path), so the log can be
// kept and shared without leaking anything.
//
// Lines are gathered in memory and written by a thread of the log's own every few
// milliseconds, so that no request waits on standard error. Past maxPendingBytes (a reader
// of standard error that has stopped) lines are dropped and counted, not kept without end.
class RequestLog {
public:
    explicit RequestLog(bool enabled);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void write(std::string_view route, int status, std::size_t replyBytes);
    // Writes out every line logged so far.
    void flush();

    static constexpr std::size_t maxPendingBytes = 1 << 20;

private:
    void writeOut();

    const bool enabled_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    std::size_t dropped_ = 0;
    bool stopping_ = false;
    std::time_t stampSecond_ = -1;
    std::string stamp_;
    std::mutex outputMutex_; // keeps the writer's and flush()'s output in order
    std::thread writer_;
};

} // namespace maker
