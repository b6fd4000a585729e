#pragma once

#include "GuardedServer.h"
#include "RequestLog.h"
#include "Routes.h"
#include "Settings.h"

#include <memory>
#include <string>

namespace maker {

// Puts the routes on a socket: our guarded front reads each request whole (a total deadline,
// connection caps, strict heads, bodies counted as they arrive), then cpp-httplib serves it
// on a pool of worker threads. URL-encoded replies for every error the front or the library
// raises itself, and one log line per request.
class HttpFrontend {
public:
    HttpFrontend(Routes& routes, const Settings& settings);
    ~HttpFrontend();

    // The port bound (a free one when port is 0), or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); in-flight requests are finished before it returns.
    bool run();
    void stop();
    bool isRunning() const;

private:
    Routes& routes_;
    RequestLog log_;
    std::unique_ptr<httpguard::GuardedServer> server_;
};

} // namespace maker
