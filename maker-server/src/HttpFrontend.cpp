#include "HttpFrontend.h"

#include <algorithm>
#include <utility>

namespace maker {

namespace {

const char* errorMessage(int status) {
    switch (status) {
    case 400:
        return "malformed request";
    case 408:
        return "the request did not arrive in time";
    case 415:
        return "the request body is encoded";
    case 417:
        return "unknown expectation";
    case 431:
        return "the request headers are too large";
    case 501:
        return "unknown transfer coding";
    case 503:
        return "too many connections";
    case 505:
        return "unknown HTTP version";
    case 404:
        return "unknown script";
    case 413:
        return "the request body is too large";
    case 414:
        return "the request address is too long";
    default:
        return "the request could not be handled";
    }
}

// The path before any query, as the routes compare it.
std::string_view pathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

httpguard::Limits limitsOf(const Settings& settings) {
    httpguard::Limits l;
    l.requestDeadline = std::chrono::milliseconds(settings.requestDeadlineMs);
    l.idleTimeout = std::chrono::seconds(2);
    l.writeTimeout = std::chrono::seconds(5);
    l.maxBodyBytes = settings.maxBodyBytes;
    l.maxConnections = settings.maxConnections;
    if (l.maxConnections == 0) // main() sizes it first; a server made elsewhere, here
        httpguard::GuardedServer::fitToDescriptors(
            l.maxConnections, 64 + 3 * HttpFrontend::storeConnections(settings));
    l.connectionsPerAddress = settings.connectionsPerAddress;
    l.requestsPerConnection = settings.keepAliveRequests;
    l.loops = settings.threads;
    return l;
}

HttpRequest toRequest(const httpguard::Request& request,
                      const std::vector<std::string>& trustedProxies) {
    const std::string_view target = request.target;
    const std::string_view path = pathOf(target);
    HttpRequest in{request.method, path, {}, request.body, request.client};
    // Behind a balancer every request comes from its address; the one it names is the
    // client. Nobody else is believed, so a client cannot pick its own rate-limit key.
    if (std::find(trustedProxies.begin(), trustedProxies.end(), request.client) !=
        trustedProxies.end())
        if (const std::string_view named = request.header("X-Real-IP"); !named.empty())
            in.client = named;
    if (request.method == "GET" && path.size() < target.size()) {
        // A query that is not strict variables names no app: as good as none.
        if (auto query = FormCodec::decode(target.substr(path.size() + 1)); query.fields)
            in.query = std::move(*query.fields);
    }
    return in;
}

} // namespace

HttpFrontend::HttpFrontend(Routes& routes, const Settings& settings)
    : routes_(routes), trustedProxies_(settings.trustedProxies),
      storeDeadline_(std::chrono::milliseconds(settings.databaseTimeoutMs + 500)),
      log_(settings.logRequests),
      server_(std::make_unique<httpguard::GuardedServer>(
          limitsOf(settings),
          [this](const httpguard::Refusal& refused) {
              const Reply reply = Reply::error(refused.status, errorMessage(refused.status));
              log_.write(routes_.routeName(refused.method, refused.path), refused.status,
                         reply.body().size());
              return httpguard::RefusalReply{reply.contentType, reply.body()};
          },
          static_cast<httpguard::Service&>(*this))) {
    if (routes_.readsWait())
        readers_ = std::make_unique<WorkerPool>(readWorkers(settings));
}

int HttpFrontend::readWorkers(const Settings& settings) {
    // On PostgreSQL one connection writes and each of the others has a reader thread; on
    // SQLite reads stay on the loops, a few connections for each.
    if (ReadingStore::isPostgres(settings.database))
        return settings.databaseConnections - 1;
    return 4 * httpguard::GuardedServer::loopsFor(settings.threads);
}

int HttpFrontend::storeConnections(const Settings& settings) {
    return readWorkers(settings) + 1;
}

bool HttpFrontend::answersLater(const httpguard::Request& request) const {
    // A write is answered once it is on disk, and a read that waits on the network by a
    // reader thread; everything else is served from memory, or from a local read connection
    // that never waits for a write.
    const std::string_view route = routes_.routeName(request.method, pathOf(request.target));
    return route == "write" || (readers_ && route == "read");
}

httpguard::Response HttpFrontend::serve(const httpguard::Request& request) {
    Reply reply = routes_.handle(toRequest(request, trustedProxies_), Instant::now());
    return toResponse(reply, routes_.routeName(request.method, pathOf(request.target)));
}

void HttpFrontend::serveLater(const httpguard::Request& request, httpguard::Answer answer) {
    HttpRequest in = toRequest(request, trustedProxies_);
    const Instant now = Instant::now();
    if (routes_.routeName(request.method, pathOf(request.target)) == "read") {
        // The request's texts stay valid until it is answered.
        // Its time with the database runs from now, however long it waits for a thread.
        const auto deadline = std::chrono::steady_clock::now() + storeDeadline_;
        readers_->post([this, in = std::move(in), now, deadline, answer = std::move(answer)] {
            const ReadingStore::CallDeadline bounded(deadline);
            Reply reply = routes_.handle(in, now);
            answer(toResponse(reply, "read"));
        });
        return;
    }
    routes_.write(in, now, [this, answer = std::move(answer)](Reply reply) {
        answer(toResponse(reply, "write"));
    });
}

httpguard::Response HttpFrontend::toResponse(Reply& reply, std::string_view route) {
    log_.write(route, reply.status, reply.body().size());
    return httpguard::Response{reply.status, std::move(reply.contentType), std::move(reply.shared)};
}

HttpFrontend::~HttpFrontend() = default;

int HttpFrontend::bind(const std::string& host, int port) {
    return server_->bind(host, port);
}

bool HttpFrontend::run() {
    const bool served = server_->run();
    log_.flush();
    return served;
}

void HttpFrontend::stop() {
    server_->stop();
}

bool HttpFrontend::isRunning() const {
    return server_->isRunning();
}

} // namespace maker
