#pragma once

#include <cstddef>
#include <string_view>

namespace maker {

// One line per request on standard error: time, route, status, reply size. Nothing a client
// sent goes in (no body, no query, no installation id, no made-up path), so the log can be
// kept and shared without leaking anything.
class RequestLog {
public:
    explicit RequestLog(bool enabled) : enabled_(enabled) {}
    void write(std::string_view route, int status, std::size_t replyBytes) const;

private:
    bool enabled_;
};

} // namespace maker
