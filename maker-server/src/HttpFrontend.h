#pragma once

#include "RequestLog.h"
#include "Routes.h"
#include "Settings.h"

#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace maker {

// Puts the routes on a socket with cpp-httplib: limits on body size and connection reuse, a
// pool of worker threads, URL-encoded replies for every error the library raises itself, and
// one log line per request.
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
    std::unique_ptr<httplib::Server> server_;
};

} // namespace maker
