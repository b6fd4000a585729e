#include "RequestLog.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace maker {

void RequestLog::write(std::string_view route, int status, std::size_t replyBytes) const {
    if (!enabled_)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char line[128];
    const std::size_t stamp = std::strftime(line, sizeof line, "%Y-%m-%dT%H:%M:%SZ", &utc);
    const int rest =
        std::snprintf(line + stamp, sizeof line - stamp, " %.*s %d %zu\n",
                      static_cast<int>(route.size()), route.data(), status, replyBytes);
    // One write() per line keeps lines whole when several threads log at once.
    if (rest > 0) [[maybe_unused]]
        auto written = ::write(STDERR_FILENO, line, stamp + static_cast<std::size_t>(rest));
}

} // namespace maker
