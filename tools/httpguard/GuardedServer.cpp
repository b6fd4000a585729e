#include "GuardedServer.h"

#include "ChunkedBody.h"
#include "RequestHead.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <optional>

namespace httpguard {

namespace {

using SteadyClock = std::chrono::steady_clock;

const char* reason(int status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 417:
        return "Expectation Failed";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Error";
    }
}

void setNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

// Waits until the socket takes more bytes, up to the time-out.
bool waitWritable(int fd, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, int(timeout.count())) > 0 && !(p.revents & (POLLERR | POLLNVAL));
}

// All of the bytes, or false when the client stopped taking them.
bool sendAll(int fd, const char* data, std::size_t size, std::chrono::milliseconds timeout) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitWritable(fd, timeout))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

std::string peerAddress(const sockaddr_storage& a, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return text;
}

// One complete request for cpp-httplib to read, and the client's socket for the reply.
class RequestStream : public httplib::Stream {
public:
    RequestStream(std::string request, int fd, std::string ip, int port,
                  std::chrono::milliseconds writeTimeout)
        : in_(std::move(request)), fd_(fd), ip_(std::move(ip)), port_(port),
          writeTimeout_(writeTimeout) {}

    bool is_readable() const override { return pos_ < in_.size(); }
    bool is_writable() const override { return waitWritable(fd_, writeTimeout_); }
    ssize_t read(char* ptr, size_t size) override {
        const std::size_t n = std::min(size, in_.size() - pos_);
        std::copy_n(in_.data() + pos_, n, ptr);
        pos_ += n;
        return ssize_t(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        return sendAll(fd_, ptr, size, writeTimeout_) ? ssize_t(size) : -1;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = ip_;
        port = port_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        ip = peerAddress(a, port);
    }
    socket_t socket() const override { return fd_; }

private:
    std::string in_;
    std::size_t pos_ = 0;
    int fd_;
    std::string ip_;
    int port_;
    std::chrono::milliseconds writeTimeout_;
};

} // namespace

// cpp-httplib's server with its request processing opened to the front.
class GuardedServer::Core : public httplib::Server {
public:
    bool serve(httplib::Stream& stream, bool closeAfter, bool& closed) {
        return process_request(stream, closeAfter, closed, nullptr);
    }
};

struct Connection {
    enum class Phase { Head, Body, Draining };
    int fd = -1;
    std::string ip;
    int port = 0;
    std::string received; // bytes not yet used
    Phase phase = Phase::Head;
    SteadyClock::time_point deadline;
    bool requestStarted = true; // a new connection's deadline runs from its accept
    std::optional<RequestHead> head;
    std::optional<ChunkedBody> chunked;
    std::string body;
    std::size_t rawBodyBytes = 0;
    int served = 0;
    bool close = false;  // set by a worker that is done with it
    bool counted = true; // against its address's cap; not once it has been refused
};

// The accept loop and the connections it reads; everything here runs on run()'s thread.
class GuardedServer::Loop {
public:
    Loop(GuardedServer& s) : s_(s), limits_(s.limits_) {}

    void run() {
        std::unique_ptr<httplib::TaskQueue> workers(s_.core_->new_task_queue());
        workers_ = workers.get();
        while (!s_.stopping_) {
            pollOnce(*workers);
            takeBack();
            expire();
        }
        for (auto& [fd, c] : idle_)
            closeNow(*c);
        idle_.clear();
        // The requests being served are finished; their connections come back to be closed.
        workers->shutdown();
        takeBack();
        for (auto& [fd, c] : idle_)
            closeNow(*c);
        idle_.clear();
    }

    // From a worker: the connection is done with, kept or to be closed.
    static void handBack(GuardedServer& s, Loop& loop, std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(loop.mutex_);
            loop.returned_.push_back(std::move(c));
        }
        const char byte = 1;
        [[maybe_unused]] const auto n = ::write(s.wake_[1], &byte, 1);
    }

private:
    void pollOnce(httplib::TaskQueue& workers) {
        std::vector<pollfd> fds;
        fds.push_back({s_.listener_, POLLIN, 0});
        fds.push_back({s_.wake_[0], POLLIN, 0});
        for (const auto& [fd, c] : idle_)
            fds.push_back({fd, POLLIN, 0});
        int timeout = -1;
        const auto now = SteadyClock::now();
        for (const auto& [fd, c] : idle_) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(c->deadline - now).count();
            timeout = timeout < 0 ? int(std::max<long long>(0, left))
                                  : std::min(timeout, int(std::max<long long>(0, left)));
        }
        if (poll(fds.data(), fds.size(), timeout) < 0)
            return;
        if (fds[1].revents & POLLIN) {
            char drain[256];
            while (::read(s_.wake_[0], drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLIN)
            acceptAll();
        for (std::size_t i = 2; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                readFrom(fds[i].fd, workers);
    }

    void acceptAll() {
        while (true) {
            sockaddr_storage a{};
            socklen_t len = sizeof a;
            const int fd = accept(s_.listener_, reinterpret_cast<sockaddr*>(&a), &len);
            if (fd < 0)
                return;
            setNonBlocking(fd);
            const int yes = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            c->ip = peerAddress(a, c->port);
            c->deadline = SteadyClock::now() + limits_.requestDeadline;
            // Counted before the check, so that a refused one is counted down on its close.
            ++open_;
            ++perAddress_[c->ip];
            if (open_ > limits_.maxConnections ||
                perAddress_[c->ip] > limits_.connectionsPerAddress) {
                refuse(*c, 503);
            }
            const int key = c->fd;
            idle_.emplace(key, std::move(c));
        }
    }

    void readFrom(int fd, httplib::TaskQueue& workers) {
        const auto it = idle_.find(fd);
        if (it == idle_.end())
            return;
        Connection& c = *it->second;
        char buffer[16384];
        bool peerClosed = false;
        while (true) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                if (c.phase == Connection::Phase::Draining)
                    continue; // read and forgotten until the deadline closes it
                if (!c.requestStarted && c.received.empty()) {
                    c.requestStarted = true;
                    c.deadline = SteadyClock::now() + limits_.requestDeadline;
                }
                c.received.append(buffer, std::size_t(n));
                // Never more than one request's worth is held: progress() uses it up.
                if (c.received.size() >= sizeof buffer * 4)
                    break;
                continue;
            }
            if (n == 0)
                peerClosed = true;
            else if (errno == EINTR)
                continue;
            else if (errno != EAGAIN && errno != EWOULDBLOCK)
                peerClosed = true;
            break;
        }
        if (c.phase != Connection::Phase::Draining)
            progress(it, workers);
        if (peerClosed) {
            const auto again = idle_.find(fd);
            if (again != idle_.end()) {
                closeNow(*again->second);
                idle_.erase(again);
            }
        }
    }

    // Reads what has arrived as far as it goes: the head, then the body, then hands the
    // request to a worker.
    void progress(std::map<int, std::unique_ptr<Connection>>::iterator it,
                  httplib::TaskQueue& workers) {
        Connection& c = *it->second;
        if (c.phase == Connection::Phase::Head) {
            const std::optional<std::size_t> end = RequestHead::end(c.received);
            if (end ? *end > limits_.maxHeadBytes : c.received.size() > limits_.maxHeadBytes) {
                // The request line alone too long is an address too long.
                const std::size_t lineEnd = c.received.find('\n');
                return refuse(
                    c, lineEnd == c.received.npos || lineEnd > limits_.maxHeadBytes ? 414 : 431);
            }
            if (!end)
                return;
            RequestHead::Parsed parsed = RequestHead::parse(
                std::string_view(c.received).substr(0, *end), limits_.maxBodyBytes);
            if (!parsed.head) {
                // What can be read of the request line names it in the log.
                const std::string_view line =
                    std::string_view(c.received).substr(0, c.received.find_first_of("\r\n"));
                const std::size_t sp1 = line.find(' ');
                const std::size_t sp2 = sp1 == line.npos ? sp1 : line.find(' ', sp1 + 1);
                std::string method, path;
                if (sp2 != line.npos) {
                    method = line.substr(0, sp1);
                    path = line.substr(sp1 + 1, sp2 - sp1 - 1);
                    path = path.substr(0, path.find('?'));
                }
                return refuse(c, parsed.status, method, path);
            }
            c.received.erase(0, *end);
            c.head = std::move(parsed.head);
            c.phase = Connection::Phase::Body;
            c.body.clear();
            c.rawBodyBytes = 0;
            c.chunked.reset();
            if (c.head->chunked)
                c.chunked.emplace(limits_.maxBodyBytes);
            const bool bodyFollows = c.head->chunked || c.head->contentLength.value_or(0) > 0;
            if (c.head->expectContinue && bodyFollows) {
                static constexpr std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
                sendAll(c.fd, goOn.data(), goOn.size(), limits_.writeTimeout);
            }
        }
        if (c.phase != Connection::Phase::Body)
            return;
        if (c.chunked) {
            const std::size_t used = c.chunked->feed(c.received);
            c.rawBodyBytes += used;
            c.received.erase(0, used);
            if (c.chunked->failure())
                return refuse(c, c.chunked->failure(), c.head->method, c.head->target);
            // Framing far larger than the body it frames is no honest client's.
            if (c.rawBodyBytes > limits_.maxBodyBytes * 8 + 4096)
                return refuse(c, 413, c.head->method, c.head->target);
            if (!c.chunked->done())
                return;
            c.body = c.chunked->takeBody();
        } else {
            const std::size_t wanted = c.head->contentLength.value_or(0) - c.body.size();
            const std::size_t n = std::min(wanted, c.received.size());
            c.body.append(c.received, 0, n);
            c.received.erase(0, n);
            if (c.body.size() < c.head->contentLength.value_or(0))
                return;
        }
        dispatch(it, workers);
    }

    void dispatch(std::map<int, std::unique_ptr<Connection>>::iterator it,
                  httplib::TaskQueue& workers) {
        std::unique_ptr<Connection> c = std::move(it->second);
        idle_.erase(it);
        ++c->served;
        const bool closeAfter =
            !c->head->keepAlive || c->served >= limits_.requestsPerConnection || s_.stopping_;
        std::string request = c->head->normalised(c->body.size()) + c->body;
        c->head.reset();
        c->body.clear();
        c->phase = Connection::Phase::Head;
        GuardedServer& s = s_;
        Loop& loop = *this;
        auto shared = std::make_shared<std::unique_ptr<Connection>>(std::move(c));
        workers.enqueue([&s, &loop, shared, closeAfter, request = std::move(request)]() mutable {
            Connection& conn = **shared;
            RequestStream stream(std::move(request), conn.fd, conn.ip, conn.port,
                                 s.limits_.writeTimeout);
            bool closed = false;
            const bool ok = s.core_->serve(stream, closeAfter, closed);
            conn.close = !ok || closed || closeAfter;
            handBack(s, loop, std::move(*shared));
        });
    }

    // Connections that workers are done with: closed, or read again for the next request.
    void takeBack() {
        std::deque<std::unique_ptr<Connection>> back;
        {
            std::lock_guard lock(mutex_);
            back.swap(returned_);
        }
        for (auto& c : back) {
            if (c->close || s_.stopping_) {
                closeNow(*c);
                continue;
            }
            c->requestStarted = !c->received.empty();
            c->deadline = SteadyClock::now() +
                          (c->requestStarted ? limits_.requestDeadline : limits_.idleTimeout);
            const int fd = c->fd;
            auto it = idle_.emplace(fd, std::move(c)).first;
            // A pipelined request may be here already.
            if (!it->second->received.empty() && workers_)
                progress(it, *workers_);
        }
    }

    void expire() {
        const auto now = SteadyClock::now();
        for (auto it = idle_.begin(); it != idle_.end();) {
            Connection& c = *it->second;
            if (c.deadline > now) {
                ++it;
                continue;
            }
            // A request that has begun and not ended in time gets its answer; an idle
            // connection, or one being drained after its answer, is simply closed.
            if (c.phase != Connection::Phase::Draining &&
                (c.phase == Connection::Phase::Body || !c.received.empty())) {
                refuse(c, 408, c.head ? c.head->method : "", c.head ? c.head->target : "");
                ++it;
                continue;
            }
            closeNow(c);
            it = idle_.erase(it);
        }
    }

    // Answers at once and closes: the rest of what the client sends is read and dropped for
    // a moment, so that it sees the answer rather than a reset.
    void refuse(Connection& c, int status, const std::string& method = {},
                const std::string& path = {}) {
        const RefusalReply reply = s_.refusals_({status, method, path.substr(0, path.find('?'))});
        std::string bytes = "HTTP/1.1 " + std::to_string(status) + ' ' + reason(status) +
                            "\r\nContent-Type: " + reply.contentType +
                            "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + reply.body;
        sendAll(c.fd, bytes.data(), bytes.size(), std::chrono::milliseconds(100));
        shutdown(c.fd, SHUT_WR);
        // On its way out it no longer keeps its address from connecting again.
        uncount(c);
        c.phase = Connection::Phase::Draining;
        c.received.clear();
        c.received.shrink_to_fit();
        c.body.clear();
        c.body.shrink_to_fit();
        c.chunked.reset();
        c.head.reset();
        c.deadline = SteadyClock::now() + std::chrono::milliseconds(500);
    }

    void closeNow(Connection& c) {
        if (c.fd < 0)
            return;
        ::close(c.fd);
        c.fd = -1;
        --open_;
        uncount(c);
    }

    void uncount(Connection& c) {
        if (!c.counted)
            return;
        c.counted = false;
        if (--perAddress_[c.ip] <= 0)
            perAddress_.erase(c.ip);
    }

    GuardedServer& s_;
    const Limits& limits_;
    std::map<int, std::unique_ptr<Connection>> idle_; // read by this loop, not by a worker
    std::map<std::string, int> perAddress_;
    int open_ = 0;
    httplib::TaskQueue* workers_ = nullptr;
    std::mutex mutex_;
    std::deque<std::unique_ptr<Connection>> returned_;
};

GuardedServer::GuardedServer(Limits limits, RefusalWriter refusals)
    : limits_(limits), refusals_(std::move(refusals)), core_(std::make_unique<Core>()) {
    core_->set_payload_max_length(limits_.maxBodyBytes);
    // Only for the Keep-Alive header of the replies: the front keeps the connections.
    core_->set_keep_alive_timeout(std::max<time_t>(
        1, std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTimeout).count()));
    core_->set_keep_alive_max_count(std::size_t(limits_.requestsPerConnection));
    if (pipe(wake_) == 0) {
        setNonBlocking(wake_[0]);
        setNonBlocking(wake_[1]);
    }
}

GuardedServer::~GuardedServer() {
    if (listener_ >= 0)
        ::close(listener_);
    for (const int fd : wake_)
        if (fd >= 0)
            ::close(fd);
}

httplib::Server& GuardedServer::routes() {
    return *core_;
}

int GuardedServer::bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int bound = -1;
    for (addrinfo* a = found; a && bound < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        // No SO_REUSEPORT: a port another server holds must fail to bind, not be shared.
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 1024) == 0) {
            sockaddr_storage local{};
            socklen_t len = sizeof local;
            getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
            int actual = 0;
            peerAddress(local, actual);
            setNonBlocking(fd);
            listener_ = fd;
            bound = actual;
        } else {
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    return bound;
}

bool GuardedServer::run() {
    if (listener_ < 0 || wake_[0] < 0)
        return false;
    Loop loop(*this);
    running_ = true;
    loop.run();
    running_ = false;
    return true;
}

void GuardedServer::stop() {
    stopping_ = true;
    const char byte = 1;
    if (wake_[1] >= 0) [[maybe_unused]]
        const auto n = ::write(wake_[1], &byte, 1);
}

} // namespace httpguard
