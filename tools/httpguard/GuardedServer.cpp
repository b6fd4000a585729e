#include "GuardedServer.h"

#include "ChunkedBody.h"
#include "RequestHead.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace httpguard {

namespace {

using SteadyClock = std::chrono::steady_clock;

// What a refused client may still send while its answer is given time to arrive.
constexpr std::size_t maxDrainBytes = 1 << 20;
// How long the listener is left alone when the process is out of descriptors.
constexpr std::chrono::milliseconds acceptPause{100};

const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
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
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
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

// Sends what the socket takes of a reply made of two pieces, from `done` bytes in: the bytes
// sent in all so far, or -1 once the client is gone.
ssize_t sendSome(int fd, std::string_view first, std::string_view second, std::size_t done) {
    iovec pieces[2];
    int count = 0;
    if (done < first.size()) {
        pieces[count++] = {const_cast<char*>(first.data() + done), first.size() - done};
        pieces[count++] = {const_cast<char*>(second.data()), second.size()};
    } else {
        const std::size_t at = done - first.size();
        pieces[count++] = {const_cast<char*>(second.data() + at), second.size() - at};
    }
    msghdr message{};
    message.msg_iov = pieces;
    message.msg_iovlen = std::size_t(count);
    while (true) {
        const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n >= 0)
            return ssize_t(done) + n;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? ssize_t(done) : -1;
    }
}

// All of the bytes from `done` on, or false when the client stopped taking them.
bool sendAll(int fd, std::string_view first, std::string_view second,
             std::chrono::milliseconds timeout, std::size_t done = 0) {
    while (done < first.size() + second.size()) {
        const ssize_t now = sendSome(fd, first, second, done);
        if (now < 0 || (std::size_t(now) == done && !waitWritable(fd, timeout)))
            return false;
        done = std::size_t(now);
    }
    return true;
}

// The status line and headers of a reply the front writes itself.
void replyHead(std::string& out, int status, std::string_view contentType, std::size_t length,
               bool close) {
    out.clear();
    out += "HTTP/1.1 ";
    out += std::to_string(status);
    out += ' ';
    out += reason(status);
    out += "\r\nContent-Type: ";
    out += contentType;
    out += "\r\nContent-Length: ";
    out += std::to_string(length);
    out += close ? "\r\nConnection: close\r\n\r\n" : "\r\nConnection: keep-alive\r\n\r\n";
}

int cpusToRunOn() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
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
        return sendAll(fd_, std::string_view(ptr, size), {}, writeTimeout_) ? ssize_t(size) : -1;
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

// Open connections, in all and by client address, across every loop.
struct GuardedServer::Counts {
    std::mutex mutex;
    int open = 0;
    std::unordered_map<std::string, int> perAddress;
    int answersDue = 0; // requests set aside for their service's answer
    std::condition_variable allAnswered;
};

struct GuardedServer::Connection {
    enum class Phase { Head, Body, Writing, Draining };
    int fd = -1;
    std::string ip;
    int port = 0;
    Loop* home = nullptr;  // the loop that reads it, for its whole life
    bool fresh = true;     // accepted, not yet taken in by its loop
    bool answered = false; // back from its service with a reply to write
    std::string received;  // bytes not yet used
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
    // The reply being written: what the socket has not taken yet.
    std::string replyHead;
    std::shared_ptr<const std::string> replyBody;
    std::size_t replySent = 0;
    bool closeAfterReply = false;
    // The reply being written is a 100 (Continue): the body is read once it is out.
    bool continuing = false;
    SteadyClock::time_point requestDeadline; // kept while the 100 goes out
    // When it began to wait for its head (its accept, or its last reply), for making room.
    SteadyClock::time_point since;
    bool evicts = false;     // admitted past the total cap: its loop closes another
    std::size_t drained = 0; // bytes read and dropped since it was refused
};

// One event loop and the connections it reads; everything here runs on its own thread but
// adopt(), which any thread may call. The first loop also accepts, and hands the new
// connections to the loops in turn.
class GuardedServer::Loop {
public:
    using Loops = std::vector<std::unique_ptr<Loop>>;

    // Workers only for cpp-httplib's routes.
    Loop(GuardedServer& s, httplib::TaskQueue* workers, const Loops& all, bool accepts)
        : s_(s), limits_(s.limits_), workers_(workers), all_(all), accepts_(accepts) {}

    ~Loop() {
        for (const int fd : {epoll_, wake_})
            if (fd >= 0)
                ::close(fd);
    }

    bool open() {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        return epoll_ >= 0 && wake_ >= 0 && watch(wake_) && watch(s_.wake_) &&
               (!accepts_ || watch(s_.listener_));
    }

    void run() {
        while (!s_.stopping_) {
            waitOnce();
            takeBack();
            const auto now = SteadyClock::now();
            if (acceptPaused_ && now >= acceptResumes_) {
                acceptPaused_ = false;
                watch(s_.listener_);
            }
            if (now >= nextExpiry_)
                expire();
        }
        for (auto& [fd, c] : idle_) {
            if (c->phase == Connection::Phase::Writing)
                finishReply(*c);
            closeNow(*c);
        }
        idle_.clear();
    }

    // Once the workers have finished and every answer has come: the connections they served
    // come back to be closed.
    void finish() { takeBack(); }

    // From any thread: the loop takes the connection in, new or done with by a worker.
    void adopt(std::unique_ptr<Connection> c) {
        bool wasEmpty;
        {
            std::lock_guard lock(mutex_);
            wasEmpty = returned_.empty();
            returned_.push_back(std::move(c));
        }
        if (wasEmpty) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
        }
    }

private:
    using Connections = std::unordered_map<int, std::unique_ptr<Connection>>;

    bool watch(int fd, std::uint32_t events = EPOLLIN) {
        epoll_event e{};
        e.events = events;
        e.data.fd = fd;
        return epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e) == 0;
    }

    void rewatch(int fd, std::uint32_t events) {
        epoll_event e{};
        e.events = events;
        e.data.fd = fd;
        epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &e);
    }

    void setDeadline(Connection& c, SteadyClock::time_point when) {
        c.deadline = when;
        nextExpiry_ = std::min(nextExpiry_, when);
    }

    void waitOnce() {
        int timeout = -1;
        if (nextExpiry_ != SteadyClock::time_point::max()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(nextExpiry_ - SteadyClock::now());
            timeout = int(std::clamp<long long>(left.count(), 0, 60000));
        }
        epoll_event events[64];
        const int n = epoll_wait(epoll_, events, 64, timeout);
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == s_.listener_) {
                acceptAll();
            } else if (fd == wake_) {
                std::uint64_t count;
                [[maybe_unused]] const auto r = ::read(wake_, &count, sizeof count);
            } else if (fd != s_.wake_) { // that one only says stop, which run() sees
                onEvent(fd, events[i].events);
            }
        }
    }

    void onEvent(int fd, std::uint32_t events) {
        const auto it = idle_.find(fd);
        if (it == idle_.end())
            return;
        if (it->second->phase != Connection::Phase::Writing) {
            readFrom(it);
        } else if (events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) {
            if (flush(it) && !it->second->received.empty())
                progress(it);
        }
    }

    void acceptAll() {
        while (true) {
            sockaddr_storage a{};
            socklen_t len = sizeof a;
            const int fd = accept4(s_.listener_, reinterpret_cast<sockaddr*>(&a), &len,
                                   SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    pauseAccepting(errno);
                return;
            }
            if (outOfDescriptors_) {
                outOfDescriptors_ = false;
                std::fprintf(stderr, "accepting again\n");
            }
            const int yes = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            c->ip = peerAddress(a, c->port);
            c->since = SteadyClock::now();
            c->deadline = c->since + limits_.requestDeadline;
            // Counted before the check, so that a refused one is counted down on its close.
            bool overAddress, overAll;
            {
                std::lock_guard lock(s_.counts_->mutex);
                const int fromThere = ++s_.counts_->perAddress[c->ip];
                overAll = ++s_.counts_->open > limits_.maxConnections;
                overAddress = fromThere > limits_.connectionsPerAddress;
            }
            // Past its address's cap a client is refused. Past the total cap the newcomer is
            // let in and its loop closes the connection that has waited longest for its
            // head, so that slow clients from many addresses cannot keep everyone out; only
            // when no such connection is there is it refused.
            if (overAddress)
                refuse(*c, 503);
            else if (overAll)
                c->evicts = true;
            Loop& home = *all_[nextHome_++ % all_.size()];
            c->home = &home;
            home.adopt(std::move(c));
        }
    }

    // Out of descriptors: the listener, level-triggered, would wake the loop again at once
    // for ever. As nginx does, it is not watched for a moment, and the spell is logged once.
    void pauseAccepting(int error) {
        if (!outOfDescriptors_) {
            outOfDescriptors_ = true;
            std::fprintf(stderr,
                         "cannot accept a connection (%s): not accepting for %d ms at a time until "
                         "one is accepted\n",
                         std::strerror(error), int(acceptPause.count()));
        }
        epoll_ctl(epoll_, EPOLL_CTL_DEL, s_.listener_, nullptr);
        acceptPaused_ = true;
        acceptResumes_ = SteadyClock::now() + acceptPause;
        nextExpiry_ = std::min(nextExpiry_, acceptResumes_);
    }

    // Makes room for a connection admitted past the total cap: closes one being drained after
    // its answer, else the one that has waited longest for its request's head (an idle
    // kept-alive one, or a slow client's). False when every connection of the loop is
    // busy with a request.
    bool makeRoom() {
        Connections::iterator oldest = idle_.end();
        for (auto it = idle_.begin(); it != idle_.end(); ++it) {
            const Connection& c = *it->second;
            if (c.phase == Connection::Phase::Draining) {
                oldest = it;
                break;
            }
            if (c.phase == Connection::Phase::Head &&
                (oldest == idle_.end() || c.since < oldest->second->since))
                oldest = it;
        }
        if (oldest == idle_.end())
            return false;
        closeNow(*oldest->second);
        idle_.erase(oldest);
        return true;
    }

    void readFrom(Connections::iterator it) {
        Connection& c = *it->second;
        const int fd = c.fd;
        char buffer[16384];
        bool peerClosed = false;
        std::size_t drainedNow = 0;
        while (true) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                if (c.phase == Connection::Phase::Draining) {
                    // Read and forgotten until the deadline closes it, but no more at a time
                    // than any other read takes, and not without end: a client that keeps
                    // sending after its answer is cut off.
                    c.drained += std::size_t(n);
                    drainedNow += std::size_t(n);
                    if (c.drained > maxDrainBytes) {
                        peerClosed = true;
                        break;
                    }
                    if (drainedNow >= sizeof buffer * 4)
                        break;
                    continue;
                }
                if (!c.requestStarted && c.received.empty()) {
                    c.requestStarted = true;
                    setDeadline(c, SteadyClock::now() + limits_.requestDeadline);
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
            progress(it);
        if (!peerClosed)
            return;
        const auto again = idle_.find(fd);
        if (again == idle_.end())
            return;
        // A client that has stopped sending may still read the reply being written.
        if (again->second->phase == Connection::Phase::Writing) {
            again->second->closeAfterReply = true;
            return;
        }
        closeNow(*again->second);
        idle_.erase(again);
    }

    // Reads what has arrived as far as it goes: the head, then the body, then serves the
    // request, and so on for the requests a client sent without waiting for the replies.
    void progress(Connections::iterator it) {
        while (true) {
            Connection& c = *it->second;
            if (c.phase == Connection::Phase::Head) {
                // Empty lines before a request line are ignored (RFC 9112 §2.2), however many
                // a client sends between its pipelined requests; they count for nothing.
                std::size_t blank = 0;
                while (true) {
                    if (blank < c.received.size() && c.received[blank] == '\n')
                        blank += 1;
                    else if (blank + 1 < c.received.size() && c.received[blank] == '\r' &&
                             c.received[blank + 1] == '\n')
                        blank += 2;
                    else
                        break;
                }
                c.received.erase(0, blank);
                const std::optional<std::size_t> end = RequestHead::end(c.received);
                if (end ? *end > limits_.maxHeadBytes : c.received.size() > limits_.maxHeadBytes) {
                    // The request line alone too long is an address too long.
                    const std::size_t lineEnd = c.received.find('\n');
                    return refuse(c, lineEnd == c.received.npos || lineEnd > limits_.maxHeadBytes
                                         ? 414
                                         : 431);
                }
                if (!end)
                    return;
                RequestHead::Parsed parsed = RequestHead::parse(
                    std::string_view(c.received).substr(0, *end), limits_.maxBodyBytes);
                if (!parsed.head)
                    return refuseHead(c, parsed.status);
                c.received.erase(0, *end);
                c.head = std::move(parsed.head);
                c.phase = Connection::Phase::Body;
                c.body.clear();
                c.rawBodyBytes = 0;
                c.chunked.reset();
                if (c.head->chunked)
                    c.chunked.emplace(limits_.maxBodyBytes);
                const bool bodyFollows = c.head->chunked || c.head->contentLength.value_or(0) > 0;
                // The 100 goes out through the loop's own writer, as a reply does: a client
                // that does not read it is waited for with the others still served.
                if (c.head->expectContinue && bodyFollows && c.received.empty()) {
                    c.replyHead = "HTTP/1.1 100 Continue\r\n\r\n";
                    c.replyBody.reset();
                    c.replySent = 0;
                    c.continuing = true;
                    c.requestDeadline = c.deadline;
                    if (!flush(it))
                        return;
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
            if (!dispatch(it) || it->second->received.empty())
                return;
        }
    }

    // A head that could not be read; what can be read of its request line names it in the log.
    void refuseHead(Connection& c, int status) {
        const std::string_view line =
            std::string_view(c.received).substr(0, c.received.find_first_of("\r\n"));
        const std::size_t sp1 = line.find(' ');
        const std::size_t sp2 = sp1 == line.npos ? sp1 : line.find(' ', sp1 + 1);
        std::string method, path;
        if (sp2 != line.npos) {
            method = line.substr(0, sp1);
            path = line.substr(sp1 + 1, sp2 - sp1 - 1);
        }
        refuse(c, status, method, path);
    }

    static Request requestOf(const Connection& c) {
        return Request{c.head->method, c.head->target, c.body, c.ip, &c.head->headers};
    }

    // True when the request was served here and the connection is ready for the next one.
    bool dispatch(Connections::iterator it) {
        Connection& c = *it->second;
        ++c.served;
        const bool closeAfter =
            !c.head->keepAlive || c.served >= limits_.requestsPerConnection || s_.stopping_;
        if (s_.service_ && !s_.service_->answersLater(requestOf(c)))
            return serveHere(it, closeAfter);
        std::unique_ptr<Connection> owned = std::move(it->second);
        idle_.erase(it);
        // It is served elsewhere now: the loop stops watching it until it comes back.
        epoll_ctl(epoll_, EPOLL_CTL_DEL, owned->fd, nullptr);
        if (s_.service_)
            setAside(std::move(owned), closeAfter);
        else
            toRoutes(std::move(owned), closeAfter);
        return false;
    }

    void toRoutes(std::unique_ptr<Connection> c, bool closeAfter) {
        std::string request = c->head->normalised(c->body.size()) + c->body;
        c->head.reset();
        c->body.clear();
        GuardedServer& s = s_;
        auto shared = std::make_shared<std::unique_ptr<Connection>>(std::move(c));
        workers_->enqueue([&s, shared, closeAfter, request = std::move(request)]() mutable {
            Connection& conn = **shared;
            RequestStream stream(std::move(request), conn.fd, conn.ip, conn.port,
                                 s.limits_.writeTimeout);
            bool closed = false;
            const bool ok = s.core_->serve(stream, closeAfter, closed);
            conn.close = !ok || closed || closeAfter;
            conn.home->adopt(std::move(*shared));
        });
    }

    void setAside(std::unique_ptr<Connection> c, bool closeAfter) {
        c->closeAfterReply = closeAfter;
        {
            std::lock_guard lock(s_.counts_->mutex);
            ++s_.counts_->answersDue;
        }
        Connection& conn = *c;
        auto state = std::make_shared<Answer::State>(s_, std::move(c));
        try {
            s_.service_->serveLater(requestOf(conn), Answer(std::move(state)));
        } catch (...) {
            // Unanswered, the request gets its 500 once the last Answer is gone.
        }
    }

    // The service's reply; a service that throws gets the front's own 500.
    static Response serveSafely(GuardedServer& s, const Connection& c) {
        try {
            return s.service_->serve(requestOf(c));
        } catch (...) {
            return failure(s, c);
        }
    }

public:
    static Response failure(GuardedServer& s, const Connection& c) {
        const std::string& target = c.head->target;
        RefusalReply r = s.refusals_({500, c.head->method, target.substr(0, target.find('?'))});
        return Response{500, std::move(r.contentType),
                        std::make_shared<const std::string>(std::move(r.body))};
    }

    // Readies the reply's bytes in the connection; a HEAD request gets the head alone.
    static void writeReply(Connection& c, const Response& reply, bool closeAfter) {
        const std::size_t length = reply.body ? reply.body->size() : 0;
        replyHead(c.replyHead, reply.status, reply.contentType, length, closeAfter);
        c.replyBody = c.head->method == "HEAD" ? nullptr : reply.body;
        c.replySent = 0;
        c.closeAfterReply = closeAfter;
        c.head.reset();
        c.body.clear();
    }

private:
    bool serveHere(Connections::iterator it, bool closeAfter) {
        Connection& c = *it->second;
        writeReply(c, serveSafely(s_, c), closeAfter);
        return flush(it);
    }

    // Writes what the socket takes of the reply; true when it is all out and the connection
    // waits for its next request.
    bool flush(Connections::iterator it) {
        Connection& c = *it->second;
        const std::string_view body = c.replyBody ? std::string_view(*c.replyBody) : "";
        const ssize_t sent = sendSome(c.fd, c.replyHead, body, c.replySent);
        if (sent < 0) {
            closeNow(c);
            idle_.erase(it);
            return false;
        }
        c.replySent = std::size_t(sent);
        if (c.replySent < c.replyHead.size() + body.size()) {
            if (c.phase != Connection::Phase::Writing) {
                c.phase = Connection::Phase::Writing;
                rewatch(c.fd, EPOLLOUT);
            }
            setDeadline(c, SteadyClock::now() + limits_.writeTimeout);
            return false;
        }
        c.replyBody.reset();
        if (c.continuing) {
            // The 100 is out: back to reading the body, within the request's own deadline.
            c.continuing = false;
            if (c.phase == Connection::Phase::Writing)
                rewatch(c.fd, EPOLLIN);
            c.phase = Connection::Phase::Body;
            setDeadline(c, c.requestDeadline);
            return true;
        }
        if (c.closeAfterReply) {
            closeNow(c);
            idle_.erase(it);
            return false;
        }
        if (c.phase == Connection::Phase::Writing)
            rewatch(c.fd, EPOLLIN);
        readyForNext(c);
        return true;
    }

    // At a stop: the rest of the reply, waiting for the client as a worker would.
    void finishReply(Connection& c) {
        const std::string_view body = c.replyBody ? std::string_view(*c.replyBody) : "";
        sendAll(c.fd, c.replyHead, body, limits_.writeTimeout, c.replySent);
        c.replyBody.reset();
    }

    void readyForNext(Connection& c) {
        c.phase = Connection::Phase::Head;
        c.since = SteadyClock::now();
        c.head.reset();
        c.body.clear();
        c.requestStarted = !c.received.empty();
        setDeadline(c,
                    c.since + (c.requestStarted ? limits_.requestDeadline : limits_.idleTimeout));
    }

    // Connections handed to this loop: new ones, and those that workers are done with, which
    // are closed or read again for the next request.
    void takeBack() {
        std::deque<std::unique_ptr<Connection>> back;
        {
            std::lock_guard lock(mutex_);
            back.swap(returned_);
        }
        for (auto& c : back) {
            if (c->evicts) {
                c->evicts = false;
                if (!makeRoom())
                    refuse(*c, 503);
            }
            if (c->answered && s_.stopping_)
                finishReply(*c);
            if (c->close || s_.stopping_ || !watch(c->fd)) {
                closeNow(*c);
                continue;
            }
            if (c->fresh)
                setDeadline(*c, c->deadline);
            else if (!c->answered)
                readyForNext(*c);
            c->fresh = false;
            const bool answered = std::exchange(c->answered, false);
            const int fd = c->fd;
            const auto it = idle_.emplace(fd, std::move(c)).first;
            if (answered && !flush(it))
                continue;
            // A pipelined request may be here already.
            Connection& taken = *it->second;
            if (!taken.received.empty() && taken.phase != Connection::Phase::Draining)
                progress(it);
        }
    }

    void expire() {
        const auto now = SteadyClock::now();
        auto next = SteadyClock::time_point::max();
        for (auto it = idle_.begin(); it != idle_.end();) {
            Connection& c = *it->second;
            if (c.deadline > now) {
                next = std::min(next, c.deadline);
                ++it;
                continue;
            }
            // A request that has begun and not ended in time gets its answer; an idle
            // connection, one whose client does not read its reply, or one being drained
            // after its answer, is simply closed.
            const bool begun = c.phase == Connection::Phase::Body ||
                               (c.phase == Connection::Phase::Head && !c.received.empty());
            if (begun) {
                refuse(c, 408, c.head ? c.head->method : "", c.head ? c.head->target : "");
                next = std::min(next, c.deadline);
                ++it;
                continue;
            }
            closeNow(c);
            it = idle_.erase(it);
        }
        if (acceptPaused_)
            next = std::min(next, acceptResumes_);
        nextExpiry_ = next;
    }

    // Answers at once and closes: the rest of what the client sends is read and dropped for
    // a moment, so that it sees the answer rather than a reset.
    void refuse(Connection& c, int status, const std::string& method = {},
                const std::string& path = {}) {
        const RefusalReply reply = s_.refusals_({status, method, path.substr(0, path.find('?'))});
        std::string head;
        replyHead(head, status, reply.contentType, reply.body.size(), true);
        sendAll(c.fd, head, reply.body, std::chrono::milliseconds(100));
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
        setDeadline(c, SteadyClock::now() + std::chrono::milliseconds(500));
    }

    void closeNow(Connection& c) {
        if (c.fd < 0)
            return;
        ::close(c.fd);
        c.fd = -1;
        std::lock_guard lock(s_.counts_->mutex);
        --s_.counts_->open;
        uncountLocked(c);
    }

    void uncount(Connection& c) {
        std::lock_guard lock(s_.counts_->mutex);
        uncountLocked(c);
    }

    void uncountLocked(Connection& c) {
        if (!c.counted)
            return;
        c.counted = false;
        if (--s_.counts_->perAddress[c.ip] <= 0)
            s_.counts_->perAddress.erase(c.ip);
    }

    GuardedServer& s_;
    const Limits& limits_;
    httplib::TaskQueue* workers_;
    const Loops& all_;
    const bool accepts_;
    std::size_t nextHome_ = 0;
    bool acceptPaused_ = false;
    bool outOfDescriptors_ = false; // logged, until a connection is accepted again
    SteadyClock::time_point acceptResumes_;
    int epoll_ = -1;
    int wake_ = -1;    // adopt() wakes the loop
    Connections idle_; // read by this loop, not by a worker
    SteadyClock::time_point nextExpiry_ = SteadyClock::time_point::max();
    std::mutex mutex_;
    std::deque<std::unique_ptr<Connection>> returned_;
};

// A request set aside for its service's answer, with its connection.
struct Answer::State {
    GuardedServer& server;
    std::unique_ptr<GuardedServer::Connection> connection;
    std::mutex mutex;

    State(GuardedServer& s, std::unique_ptr<GuardedServer::Connection> c)
        : server(s), connection(std::move(c)) {}

    ~State() {
        if (connection)
            deliver(GuardedServer::Loop::failure(server, *connection));
    }

    void deliver(const Response& reply) {
        std::unique_ptr<GuardedServer::Connection> c;
        {
            std::lock_guard lock(mutex);
            c = std::move(connection);
        }
        if (!c)
            return; // answered already
        GuardedServer::Loop::writeReply(*c, reply, c->closeAfterReply);
        c->answered = true;
        GuardedServer::Loop* home = c->home;
        home->adopt(std::move(c));
        GuardedServer::Counts& counts = *server.counts_;
        std::lock_guard lock(counts.mutex);
        if (--counts.answersDue == 0)
            counts.allAnswered.notify_all();
    }
};

void Answer::operator()(Response response) const {
    state_->deliver(response);
}

GuardedServer::GuardedServer(Limits limits, RefusalWriter refusals)
    : limits_(limits), refusals_(std::move(refusals)), core_(std::make_unique<Core>()),
      counts_(std::make_unique<Counts>()) {
    core_->set_payload_max_length(limits_.maxBodyBytes);
    // Only for the Keep-Alive header of the replies: the front keeps the connections.
    core_->set_keep_alive_timeout(std::max<time_t>(
        1, std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTimeout).count()));
    core_->set_keep_alive_max_count(std::size_t(limits_.requestsPerConnection));
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

GuardedServer::GuardedServer(Limits limits, RefusalWriter refusals, Service& service)
    : GuardedServer(limits, std::move(refusals)) {
    service_ = &service;
}

GuardedServer::~GuardedServer() {
    for (const int fd : {listener_, wake_})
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

std::string_view Request::header(std::string_view name) const {
    if (!headers)
        return {};
    for (const auto& [key, value] : *headers)
        if (std::equal(key.begin(), key.end(), name.begin(), name.end(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return value;
    return {};
}

std::string GuardedServer::fitToDescriptors(int& maxConnections, int otherDescriptors) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return {};
    const auto cap = [](rlim_t v) {
        return v == RLIM_INFINITY ? 1LL << 30 : static_cast<long long>(v);
    };
    if (maxConnections == 0) {
        // A quarter of the memory, at most, for the connections' buffers.
        const long long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        const long long memory = pages > 0 && pageSize > 0 ? pages * pageSize : 1LL << 30;
        const long long byMemory = memory / 4 / static_cast<long long>(bytesPerConnection);
        const long long byDescriptors = cap(limit.rlim_max) - otherDescriptors;
        maxConnections = int(
            std::clamp<long long>(std::min(byMemory, byDescriptors), 16, defaultMostConnections));
    }
    const long long needed = static_cast<long long>(maxConnections) + otherDescriptors;
    if (needed <= cap(limit.rlim_cur))
        return {};
    if (needed <= cap(limit.rlim_max)) {
        rlimit raised = limit;
        raised.rlim_cur = rlim_t(needed);
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            return {};
    }
    return "maxConnections=" + std::to_string(maxConnections) + " needs " + std::to_string(needed) +
           " open files with the " + std::to_string(otherDescriptors) +
           " the server keeps for itself, but this process may open " +
           std::to_string(cap(limit.rlim_max)) +
           " at most (raise LimitNOFILE in the unit, or ulimit -n; or lower maxConnections)";
}

int GuardedServer::loopsFor(int most) {
    return std::clamp(cpusToRunOn(), 1, std::max(1, most));
}

bool GuardedServer::run() {
    if (listener_ < 0 || wake_ < 0)
        return false;
    const int count = loopsFor(limits_.loops);
    std::unique_ptr<httplib::TaskQueue> workers(service_ ? nullptr : core_->new_task_queue());
    Loop::Loops loops;
    for (int i = 0; i < count; ++i)
        loops.push_back(std::make_unique<Loop>(*this, workers.get(), loops, i == 0));
    const bool opened = std::all_of(loops.begin(), loops.end(), [](auto& l) { return l->open(); });
    if (opened) {
        running_ = true;
        std::vector<std::thread> threads;
        for (int i = 1; i < count; ++i)
            threads.emplace_back([&loop = *loops[std::size_t(i)]] { loop.run(); });
        loops.front()->run();
        for (auto& t : threads)
            t.join();
    }
    // The requests being served are finished; their connections come back to be closed.
    if (workers)
        workers->shutdown();
    {
        std::unique_lock lock(counts_->mutex);
        counts_->allAnswered.wait(lock, [this] { return counts_->answersDue == 0; });
    }
    for (auto& loop : loops)
        loop->finish();
    running_ = false;
    return opened;
}

void GuardedServer::stop() {
    stopping_ = true;
    // Never read: it keeps every loop awake until each has seen the flag.
    const std::uint64_t one = 1;
    if (wake_ >= 0) [[maybe_unused]]
        const auto n = ::write(wake_, &one, sizeof one);
}

} // namespace httpguard
