#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httpguard {

struct Limits {
    // The whole request (its line, headers and body) must arrive within this time of its first
    // byte, however it trickles in.
    std::chrono::milliseconds requestDeadline{5000};
    // How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds idleTimeout{2000};
    // How long one write of a reply may wait for a client that does not read.
    std::chrono::milliseconds writeTimeout{5000};
    std::size_t maxHeadBytes = 8192;
    std::size_t maxBodyBytes = 8192;
    int maxConnections = 512;
    int connectionsPerAddress = 32;
    int requestsPerConnection = 100;
    // Event loops reading the connections, each on its own thread: one for each CPU the
    // process may run on, at most this many.
    int loops = 1;
};

// A request the front answered itself. method and path are empty when the request line could
// not be read.
struct Refusal {
    int status;
    std::string method, path;
};
struct RefusalReply {
    std::string contentType, body;
};
// Writes the front's own answers in the server's own form (and may log them).
using RefusalWriter = std::function<RefusalReply(const Refusal&)>;

// A request the front has read whole, as a Service sees it: valid while it is served.
struct Request {
    std::string_view method;
    std::string_view target; // path and query as sent
    std::string_view body;
    std::string_view client; // the peer's address
    const std::vector<std::pair<std::string, std::string>>* headers = nullptr;

    // The value of a header (its name in any case), empty when it was not sent.
    std::string_view header(std::string_view name) const;
};

struct Response {
    int status = 200;
    std::string contentType;
    // Shared, so that a reply kept by the server goes out without being copied.
    std::shared_ptr<const std::string> body;
};

// Completes a request that its service answers later: from any thread, once. A request
// whose every Answer is dropped unanswered gets a 500, so that no client waits for ever.
class Answer {
public:
    void operator()(Response response) const;

private:
    friend class GuardedServer;
    struct State;
    explicit Answer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// Serves requests without cpp-httplib: the front writes the replies itself, with one system
// call where the socket takes it all.
class Service {
public:
    virtual ~Service() = default;
    // Whether the service answers the request later, from another thread (a write once it
    // is on disk, say): it then goes to serveLater() and its connection waits aside while
    // the loop serves others. The rest go to serve(), on the loop that read them, which
    // must therefore not block.
    virtual bool answersLater(const Request& request) const = 0;
    virtual Response serve(const Request& request) = 0;
    // The request stays valid until it is answered.
    virtual void serveLater(const Request& request, Answer answer) = 0;
};

// The front of our servers: its own accept loop reads every request whole, on one thread and
// without blocking, before cpp-httplib's routing and reply writing see it.
//
// cpp-httplib 0.11 reads a request on a worker thread with a time-out per read, so a client
// that sends one byte every few seconds holds a worker for ever and as many such clients as
// workers stop the server; it buffers chunked bodies whole whatever its payload limit; it
// waits for the body of a request whose length is already too large, and for the end of a
// POST that has no length at all; and it takes header lines without a colon and conflicting
// lengths. None of that can be set from outside, so the front does the reading: a total
// deadline per request, a cap of connections per client address and in all, heads checked
// strictly, chunked bodies decoded and counted as they arrive, 413 and 400 at once from the
// head. Only complete, unambiguous requests reach a worker.
//
// With a Service in place of cpp-httplib the loops also write the replies, and no worker
// thread is involved: a request is served on the loop that read it, or set aside until its
// service answers it from a thread of its own. That is what lets a cached reply go out at
// the speed of a static file server.
class GuardedServer {
public:
    // Requests that pass are served by routes().
    GuardedServer(Limits limits, RefusalWriter refusals);
    // Requests that pass are served by the service, which outlives the server.
    GuardedServer(Limits limits, RefusalWriter refusals, Service& service);
    ~GuardedServer();
    GuardedServer(const GuardedServer&) = delete;
    // The event loops a server runs with `most` as its limit: one per CPU it may run on.
    static int loopsFor(int most);
    // Fits a total connection cap to the descriptors the process may open, with
    // `otherDescriptors` kept for everything else (database connections, files, the loops'
    // own): the soft limit (RLIMIT_NOFILE) is raised as far as needed when the hard one
    // allows it. A cap of 0 is chosen here, from the descriptors and the memory the machine
    // has (at most defaultMostConnections). Empty when it fits, else what does not.
    static std::string fitToDescriptors(int& maxConnections, int otherDescriptors);
    static constexpr int defaultMostConnections = 16384;
    // Memory allowed for each connection when the cap is chosen here: what the front may
    // hold of it (a read, a head, a body) and the kernel's buffers.
    static constexpr std::size_t bytesPerConnection = 256 * 1024;
    GuardedServer& operator=(const GuardedServer&) = delete;

    // Handlers, error handler, logger, task queue and keep-alive header: what the requests
    // that pass are served with, when there is no Service.
    httplib::Server& routes();

    // The port bound (a free one for port 0), or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when it could not serve at all. Requests being served when
    // it stops are finished first.
    bool run();
    // From any thread, before or during run().
    void stop();
    bool isRunning() const { return running_; }

private:
    class Core;
    class Loop;
    struct Counts;
    struct Connection;
    friend struct Answer::State;

    Limits limits_;
    RefusalWriter refusals_;
    Service* service_ = nullptr;
    std::unique_ptr<Core> core_;
    std::unique_ptr<Counts> counts_;
    int listener_ = -1;
    int wake_ = -1; // wakes run() for stop()
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};
};

} // namespace httpguard
