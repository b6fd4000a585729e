#pragma once

#include "GuardedServer.h"
#include "RequestLog.h"
#include "Routes.h"
#include "Settings.h"
#include "WorkerPool.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace maker {

// Puts the routes on a socket: our guarded front reads each request whole (a total deadline,
// connection caps, strict heads, bodies counted as they arrive) and writes the reply itself.
// Every request is served on the event loop that read it, but for two kinds that would hold
// the loop: a write is answered from the store's thread once it is on disk, and a read that
// waits on a database across the network by a reader thread, while the loop goes on.
// URL-encoded replies for every error, and one log line per request.
class HttpFrontend : private httpguard::Service {
public:
    HttpFrontend(Routes& routes, const Settings& settings);
    // The threads that serve reads when they wait on the network, and so the read connections
    // a store needs for them: a few for each event loop.
    static int readWorkers(const Settings& settings);
    // The database connections the store opens in all: the readers' and the writer's.
    static int storeConnections(const Settings& settings);
    ~HttpFrontend() override;

    // The port bound (a free one when port is 0), or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); in-flight requests are finished before it returns.
    bool run();
    void stop();
    bool isRunning() const;

private:
    bool answersLater(const httpguard::Request& request) const override;
    httpguard::Response serve(const httpguard::Request& request) override;
    void serveLater(const httpguard::Request& request, httpguard::Answer answer) override;
    // Logs the reply, whose body moves into the response.
    httpguard::Response toResponse(Reply& reply, std::string_view route);

    Routes& routes_;
    std::vector<std::string> trustedProxies_;
    std::chrono::milliseconds storeDeadline_; // a read's, from its arrival

    RequestLog log_;
    std::unique_ptr<httpguard::GuardedServer> server_;
    // Only when reads wait on the network; else they are served on the loops.
    std::unique_ptr<WorkerPool> readers_;
};

} // namespace maker
