#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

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
class GuardedServer {
public:
    GuardedServer(Limits limits, RefusalWriter refusals);
    ~GuardedServer();
    GuardedServer(const GuardedServer&) = delete;
    GuardedServer& operator=(const GuardedServer&) = delete;

    // Handlers, error handler, logger, task queue and keep-alive header: what the requests
    // that pass are served with.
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

    Limits limits_;
    RefusalWriter refusals_;
    std::unique_ptr<Core> core_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};
};

} // namespace httpguard
