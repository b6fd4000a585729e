#pragma once

#include "FaultInjector.h"
#include "GuardedServer.h"
#include "RequestLog.h"
#include "ServiceRoutes.h"

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

struct DevServerOptions {
    std::chrono::milliseconds hangLimit{std::chrono::minutes(10)};
    int maxHeld = 32;
    std::size_t maxThreads = 64;
    std::size_t loggedRequests = 1000;
    // Echo each request line, keys masked, on standard error.
    bool echoRequests = false;
};

// The HTTP front of the stand-in services: the service routes, the fault route and the
// request log, on one loopback port, behind the same guarded front as the maker server (a
// slow or broken test client cannot hold a worker, and a control POST without a body is
// answered at once).
//
//   POST /_faults?mode=fail|hang|garbage|deep&count=N   the next N service requests
//        fail: HTTP 500; hang: held until the faults are cleared, the server stops or the
//        hang limit passes, then HTTP 504; garbage: HTTP 200 with a plain-text body;
//        deep: HTTP 200 with well-formed XML nested 200 000 elements deep.
//        Replaces what was armed; mode=none or count=0 disarms.
//   GET  /_faults                  what is armed, and how many requests are held
//   POST /_faults/clear            disarms and lets held requests go
//   GET  /_requests                the latest service requests, keys masked, one a line
//   POST /_requests/clear
class DevServer {
public:
    using Clock = std::function<std::int64_t()>; // Unix seconds

    DevServer(const Gazetteer& gazetteer, const WeatherGenerator& weather, Clock clock,
              DevServerOptions options = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // The port bound (a free one for port 0), or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when it could not serve at all.
    bool run();
    // From any thread: lets held requests go and ends run().
    void stop();

    FaultInjector& faults() { return faults_; }
    RequestLog& requests() { return requests_; }

private:
    void serveGet(const httplib::Request& request, httplib::Response& response);
    void serveService(const httplib::Request& request, httplib::Response& response);
    void armFaults(const httplib::Request& request, httplib::Response& response);

    ServiceRoutes routes_;
    Clock clock_;
    DevServerOptions options_;
    FaultInjector faults_;
    RequestLog requests_;
    httpguard::GuardedServer server_;
};
