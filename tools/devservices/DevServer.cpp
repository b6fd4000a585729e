/*
 * Sends every GET through one handler, which answers the control pages first, then logs the
 * request, and only then lets an armed fault or the service routes make the reply. The POST routes
 * arm and clear faults and empty the log. Handlers run on the server's worker threads and share
 * the fault injector and the request log.
 */
#include "DevServer.h"

#include "GrowingTaskQueue.h"

#include <algorithm>
#include <charconv>
#include <iostream>

namespace {

constexpr const char* textType = "text/plain; charset=utf-8";
constexpr int mostFaults = 1000000;
constexpr int deepNesting = 200000;

// The allowance per address grows with the held requests: maxHeld 32 gives 128 connections, and 50
// gives 200.
httpguard::Limits limits(const DevServerOptions& options) {
    httpguard::Limits l;
    l.maxBodyBytes = 64 * 1024;
    // Every client is on this machine, and held requests count too.
    l.connectionsPerAddress = std::max(128, options.maxHeld * 4);
    l.maxConnections = 1024;
    return l;
}

} // namespace

DevServer::DevServer(const Gazetteer& gazetteer, const WeatherGenerator& weather, Clock clock,
                     DevServerOptions options)
    : routes_(gazetteer, weather), clock_(std::move(clock)), options_(options),
      faults_(options.hangLimit, options.maxHeld), requests_(options.loggedRequests),
      server_(limits(options), [](const httpguard::Refusal& refused) {
          return httpguard::RefusalReply{textType, "refused with status " +
                                                       std::to_string(refused.status) + "\n"};
      }) {
    const std::size_t maxThreads = options_.maxThreads;
    httplib::Server& routes = server_.routes();
    // The library calls this when it starts to listen and takes ownership of the queue.
    routes.new_task_queue = [maxThreads] { return new GrowingTaskQueue(maxThreads); };

    // The pattern matches every path, so serveGet tells the paths apart and gives the 404 itself.
    routes.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        serveGet(request, response);
    });
    routes.Post("/_faults", [this](const httplib::Request& request, httplib::Response& response) {
        armFaults(request, response);
    });
    routes.Post("/_faults/clear", [this](const httplib::Request&, httplib::Response& response) {
        faults_.clear();
        response.set_content(faults_.describe() + "\n", textType);
    });
    routes.Post("/_requests/clear", [this](const httplib::Request&, httplib::Response& response) {
        requests_.clear();
        response.set_content("cleared\n", textType);
    });
}

DevServer::~DevServer() {
    // Members are destroyed after this body, so held requests are let go while the injector still
    // exists.
    stop();
}

int DevServer::bind(const std::string& host, int port) {
    return server_.bind(host, port);
}

bool DevServer::run() {
    return server_.run();
}

void DevServer::stop() {
    // Comes first because a held request blocks its worker thread until released, by default for
    // up to ten minutes.
    faults_.shutdown();
    server_.stop();
}

void DevServer::serveGet(const httplib::Request& request, httplib::Response& response) {
    // The control pages return before record() and take(), so looking at them neither fills the
    // log nor uses up a fault.
    if (request.path == "/_faults") {
        response.set_content(faults_.describe() + "\n", textType);
        return;
    }
    if (request.path == "/_requests") {
        response.set_content(requests_.text(), textType);
        return;
    }
    // Done before the path is checked, so tracker views and unknown paths are logged too.
    requests_.record(request.method, request.target);
    if (options_.echoRequests)
        std::cerr << request.method << ' ' << RequestLog::masked(request.target) << std::endl;
    // Page views are fire and forget for the app: answered at once, and never faulted, so
    // that an armed fault always lands on the weather request it was meant for.
    if (request.path == ServiceRoutes::trackerPath) {
        response.status = 204;
        return;
    }
    // Refused before take(), so a mistyped path leaves the armed count alone.
    if (!ServiceRoutes::serves(request.path)) {
        response.status = 404;
        response.set_content("no such service\n", textType);
        return;
    }
    serveService(request, response);
}

void DevServer::serveService(const httplib::Request& request, httplib::Response& response) {
    // Each request that gets here uses up one of the count: after mode=fail and count=2, two
    // requests fail and the third is served.
    switch (faults_.take()) {
    case FaultMode::Fail:
        response.status = 500;
        response.set_content("injected failure\n", textType);
        return;
    case FaultMode::Garbage:
        response.set_content("Service busy, please try again later.\n", textType);
        return;
    // The body is built on the first such request and then reused; threads arriving meanwhile wait
    // for it. At 7 characters a level it comes to about 1.4 MB.
    case FaultMode::Deep: {
        // Well-formed, well under the app's reply cap, and 200 000 elements deep: a tree
        // builder takes minutes over it.
        static const std::string deep = [] {
            std::string x = "<?xml version=\"1.0\"?>\n";
            for (int i = 0; i < deepNesting; ++i)
                x += "<a>";
            for (int i = 0; i < deepNesting; ++i)
                x += "</a>";
            return x + "\n";
        }();
        response.set_content(deep, "text/xml; charset=utf-8");
        return;
    }
    case FaultMode::Hang:
        // True covers both a release and the hang limit running out, so both end in 504; false
        // means the request was never held.
        if (faults_.hold()) {
            response.status = 504;
            response.set_content("held, then let go\n", textType);
        } else {
            response.status = 503;
            response.set_content("too many requests held already\n", textType);
        }
        return;
    case FaultMode::None:
        break;
    }
    const ServiceRoutes::Query query(request.params.begin(), request.params.end());
    // The clock is read once for each request, so the whole reply is made for one moment.
    ServiceReply reply = routes_.answer(request.path, query, clock_());
    response.status = reply.status;
    response.set_content(std::move(reply.body), reply.contentType.c_str());
}

void DevServer::armFaults(const httplib::Request& request, httplib::Response& response) {
    const std::optional<FaultMode> mode = FaultInjector::modeNamed(request.get_param_value("mode"));
    int count = 1;
    const std::string countText = request.get_param_value("count");
    // A missing or empty count leaves the 1 set above.
    if (!countText.empty()) {
        const char* end = countText.data() + countText.size();
        // On text that isn't a number from_chars leaves count at 1, so failure has to be marked
        // with -1 to be refused below.
        const auto [stop, error] = std::from_chars(countText.data(), end, count);
        if (error != std::errc{} || stop != end)
            count = -1;
    }
    // Checked before arm(), so a bad request leaves the earlier fault in place.
    if (!mode || count < 0 || count > mostFaults) {
        response.status = 400;
        response.set_content("use mode=fail|hang|garbage|deep|none and count=0.." +
                                 std::to_string(mostFaults) + "\n",
                             textType);
        return;
    }
    faults_.arm(*mode, count);
    response.set_content(faults_.describe() + "\n", textType);
}
