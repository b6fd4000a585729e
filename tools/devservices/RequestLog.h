#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

// The latest requests, as "METHOD TARGET" lines with API keys masked, so that tests can check
// what a client sent. Shared by the request threads.
class RequestLog {
public:
    explicit RequestLog(std::size_t capacity);

    void record(std::string_view method, std::string_view target);
    // One line per request, oldest first, each ending in a newline.
    std::string text() const;
    void clear();

    // The target with the value of every key-like query parameter (key, appid, apikey,
    // api_key, in any letter case) replaced by "****"; an empty value stays empty.
    static std::string masked(std::string_view target);

private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};
