#include "HttpFrontend.h"

#include <httplib.h>

#include <utility>

namespace maker {

namespace {

const char* errorMessage(int status) {
    switch (status) {
    case 400:
        return "malformed request";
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

} // namespace

HttpFrontend::HttpFrontend(Routes& routes, const Settings& settings)
    : routes_(routes), log_(settings.logRequests), server_(std::make_unique<httplib::Server>()) {
    const int threads = settings.threads;
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_payload_max_length(settings.maxBodyBytes);
    server_->set_keep_alive_max_count(static_cast<std::size_t>(settings.keepAliveRequests));
    // A kept-alive connection holds a worker thread while it idles, so idling is kept short.
    server_->set_keep_alive_timeout(2);
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
    server_->set_tcp_nodelay(true);

    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        Reply reply = routes_.handle(toRequest(req), Instant::now());
        res.status = reply.status;
        res.set_header("Content-Type", reply.contentType);
        res.body = std::move(reply.body); // a read reply is kilobytes: moved, not copied
    };
    server_->Post(".*", handler);
    server_->Get(".*", handler);
    server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            const Reply reply = Reply::error(res.status, errorMessage(res.status));
            res.set_content(reply.body, reply.contentType.c_str());
        }
    });
    server_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            const Reply reply = Reply::error(500, "the request could not be handled");
            res.status = reply.status;
            res.set_content(reply.body, reply.contentType.c_str());
        });
    server_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        log_.write(routes_.routeName(req.method, req.path), res.status, res.body.size());
    });
}

HttpFrontend::~HttpFrontend() = default;

int HttpFrontend::bind(const std::string& host, int port) {
    if (port == 0)
        return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

bool HttpFrontend::run() {
    return server_->listen_after_bind();
}

void HttpFrontend::stop() {
    server_->stop();
}

bool HttpFrontend::isRunning() const {
    return server_->is_running();
}

} // namespace maker
