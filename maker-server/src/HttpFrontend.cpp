#include "HttpFrontend.h"

#include <httplib.h>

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

HttpRequest toRequest(const httplib::Request& in) {
    HttpRequest out;
    out.method = in.method;
    out.path = in.path;
    out.client = in.remote_addr;
    out.body = in.body;
    if (in.method == "GET") {
        for (const auto& [name, value] : in.params)
            out.query.emplace(name, value);
    }
    return out;
}

httpguard::Limits limitsOf(const Settings& settings) {
    httpguard::Limits l;
    l.requestDeadline = std::chrono::milliseconds(settings.requestDeadlineMs);
    l.idleTimeout = std::chrono::seconds(2);
    l.writeTimeout = std::chrono::seconds(5);
    l.maxBodyBytes = settings.maxBodyBytes;
    l.maxConnections = settings.maxConnections;
    l.connectionsPerAddress = settings.connectionsPerAddress;
    l.requestsPerConnection = settings.keepAliveRequests;
    return l;
}

} // namespace

HttpFrontend::HttpFrontend(Routes& routes, const Settings& settings)
    : routes_(routes), log_(settings.logRequests),
      server_(std::make_unique<httpguard::GuardedServer>(
          limitsOf(settings), [this](const httpguard::Refusal& refused) {
              const Reply reply = Reply::error(refused.status, errorMessage(refused.status));
              log_.write(routes_.routeName(refused.method, refused.path), refused.status,
                         reply.body.size());
              return httpguard::RefusalReply{reply.contentType, reply.body};
          })) {
    httplib::Server& server = server_->routes();
    const int threads = settings.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };

    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        Reply reply = routes_.handle(toRequest(req), Instant::now());
        res.status = reply.status;
        res.set_header("Content-Type", reply.contentType);
        res.body = std::move(reply.body); // a read reply is kilobytes: moved, not copied
    };
    server.Post(".*", handler);
    server.Get(".*", handler);
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            const Reply reply = Reply::error(res.status, errorMessage(res.status));
            res.set_content(reply.body, reply.contentType.c_str());
        }
    });
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            const Reply reply = Reply::error(500, "the request could not be handled");
            res.status = reply.status;
            res.set_content(reply.body, reply.contentType.c_str());
        });
    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        log_.write(routes_.routeName(req.method, req.path), res.status, res.body.size());
    });
}

HttpFrontend::~HttpFrontend() = default;

int HttpFrontend::bind(const std::string& host, int port) {
    return server_->bind(host, port);
}

bool HttpFrontend::run() {
    return server_->run();
}

void HttpFrontend::stop() {
    server_->stop();
}

bool HttpFrontend::isRunning() const {
    return server_->isRunning();
}

} // namespace maker
