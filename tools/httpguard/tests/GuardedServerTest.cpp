// The front on loopback, against clients that trickle, flood, lie about lengths or never end
// their bodies, while honest clients go on being served.
#include "GuardedServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using httpguard::GuardedServer;
using httpguard::Limits;

namespace {

// A raw client connection, from a loopback address of its choosing.
struct Client {
    int fd = -1;
    Client() = default; // a socket made by the test itself
    explicit Client(int port, const char* from = "127.0.0.1") {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(std::uint16_t(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~Client() {
        if (fd >= 0)
            close(fd);
    }
    bool send(const std::string& bytes) const {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // What arrives within the wait; it ends early once the server closes, or once `done`
    // says the text is whole.
    template <class Done> std::string receiveUntil(int waitMs, Done done) const {
        std::string out;
        char buffer[4096];
        for (pollfd p{fd, POLLIN, 0}; poll(&p, 1, waitMs) > 0; p.revents = 0) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            out.append(buffer, std::size_t(n));
            if (done(out))
                break;
        }
        return out;
    }
    std::string receive(int waitMs = 10000) const {
        return receiveUntil(waitMs, [](const std::string&) { return false; });
    }
    // The first reply on the connection, up to its body's end.
    std::string reply(int waitMs = 10000) const {
        return receiveUntil(waitMs, [](const std::string& out) {
            const std::size_t head = out.find("\r\n\r\n");
            const std::size_t length = out.find("Content-Length: ");
            return head != out.npos && length != out.npos &&
                   out.size() >= head + 4 + std::stoul(out.substr(length + 16));
        });
    }
    bool closedByServer(int waitMs = 10000) const {
        char byte;
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, waitMs) > 0 && recv(fd, &byte, 1, 0) <= 0;
    }
};

// The same small routes twice: on cpp-httplib, and as a Service whose echo is answered later
// from a thread of its own, as a write is once it is on disk.
class EchoService : public httpguard::Service {
public:
    ~EchoService() override {
        for (auto& t : later_)
            t.join();
    }
    bool answersLater(const httpguard::Request& r) const override {
        return r.target == "/echo" || r.target == "/dropped";
    }
    httpguard::Response serve(const httpguard::Request& r) override {
        if (r.target == "/throws")
            throw std::runtime_error("a fault in the service");
        if (r.target == "/large")
            return text(std::string(4 << 20, 'z'));
        return r.target == "/ok" ? text("ok") : httpguard::Response{404, "text/plain", nullptr};
    }
    void serveLater(const httpguard::Request& r, httpguard::Answer answer) override {
        if (r.target == "/dropped")
            return; // the front answers 500 once the answer is gone
        std::string reply = "got " + std::to_string(r.body.size()) + ": " + std::string(r.body);
        later_.emplace_back([answer, reply] { answer(text(reply)); });
    }

private:
    static httpguard::Response text(std::string body) {
        return {200, "text/plain", std::make_shared<const std::string>(std::move(body))};
    }
    std::vector<std::thread> later_; // touched by the loop thread only
};

enum class Serving { Routes, Service };

struct Server {
    explicit Server(Limits limits, Serving serving, int threads = 2)
        : guarded(makeGuarded(limits, serving)) {
        if (serving == Serving::Routes) {
            httplib::Server& routes = guarded->routes();
            routes.new_task_queue = [threads] {
                return new httplib::ThreadPool(std::size_t(threads));
            };
            routes.Get("/ok", [](const httplib::Request&, httplib::Response& r) {
                r.set_content("ok", "text/plain");
            });
            routes.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
                r.set_content("got " + std::to_string(q.body.size()) + ": " + q.body, "text/plain");
            });
        }
        port = guarded->bind("127.0.0.1", 0);
        thread = std::thread([this] { guarded->run(); });
        while (!guarded->isRunning())
            std::this_thread::yield();
    }
    ~Server() {
        guarded->stop();
        thread.join();
    }
    std::unique_ptr<GuardedServer> makeGuarded(Limits limits, Serving serving) {
        httpguard::RefusalWriter refusals = [this](const httpguard::Refusal& r) {
            std::lock_guard lock(mutex);
            refused.push_back(r.status);
            return httpguard::RefusalReply{"text/plain", "refused " + std::to_string(r.status)};
        };
        if (serving == Serving::Routes)
            return std::make_unique<GuardedServer>(limits, refusals);
        return std::make_unique<GuardedServer>(limits, refusals, service);
    }
    EchoService service;
    std::mutex mutex;
    std::vector<int> refused; // written by the loops, read after they have answered
    std::unique_ptr<GuardedServer> guarded;
    int port = 0;
    std::thread thread;
};

class GuardedServerTest : public testing::TestWithParam<Serving> {};

Limits slowLimits() {
    Limits l;
    l.requestDeadline = std::chrono::seconds(60); // far beyond any wait of these tests
    l.maxBodyBytes = 100;
    return l;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

TEST_P(GuardedServerTest, ClientsThatNeverFinishTheirHeadsHoldNoWorker) {
    Server s(slowLimits(), GetParam(), 2);
    std::vector<std::unique_ptr<Client>> slow;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<Client>(s.port, "127.0.0.2"));
        ASSERT_TRUE(slow.back()->send("GET /ok HTTP/1.1\r\nHost: slow\r\nX-Wait: "));
    }
    for (int i = 0; i < 4; ++i) {
        Client honest(s.port);
        ASSERT_TRUE(honest.send("GET /ok HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n"));
        const std::string reply = honest.reply();
        EXPECT_TRUE(startsWith(reply, "HTTP/1.1 200")) << reply;
    }
    // The slow ones were neither served nor cut off meanwhile.
    for (const auto& c : slow)
        EXPECT_EQ(c->receive(0), "");
}

TEST_P(GuardedServerTest, TheDeadlineCountsTheWholeHeadNotEachByte) {
    Limits l = slowLimits();
    l.requestDeadline = std::chrono::milliseconds(300);
    Server s(l, GetParam());
    Client trickle(s.port);
    const std::string head = "GET /ok HTTP/1.1\r\nHost: h\r\nX-Padding: " + std::string(400, 'a');
    std::string reply;
    std::size_t sent = 0;
    // One byte, then a wait of 50 ms for an answer: a time-out per byte would never end this.
    for (; sent < head.size() && reply.empty(); ++sent) {
        trickle.send(head.substr(sent, 1));
        reply = trickle.receive(50);
    }
    EXPECT_TRUE(startsWith(reply, "HTTP/1.1 408")) << reply;
    EXPECT_LT(sent, head.size());
}

TEST_P(GuardedServerTest, ConnectionsPerAddressAreCapped) {
    Limits l = slowLimits();
    l.connectionsPerAddress = 4;
    Server s(l, GetParam());
    std::vector<std::unique_ptr<Client>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<Client>(s.port, "127.0.0.3"));
        held.back()->send("G");
    }
    Client fifth(s.port, "127.0.0.3");
    EXPECT_TRUE(startsWith(fifth.receive(), "HTTP/1.1 503"));
    Client other(s.port);
    other.send("GET /ok HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_TRUE(startsWith(other.reply(), "HTTP/1.1 200"));
    // A place that frees up is taken again, once the server has seen it go.
    held.pop_back();
    std::string reply;
    for (int tries = 0; tries < 100 && !startsWith(reply, "HTTP/1.1 200"); ++tries) {
        Client c(s.port, "127.0.0.3");
        c.send("GET /ok HTTP/1.1\r\nHost: h\r\n\r\n");
        reply = c.reply(100);
    }
    EXPECT_TRUE(startsWith(reply, "HTTP/1.1 200")) << reply;
}

TEST_P(GuardedServerTest, HeadsThatSayEnoughAreAnsweredAtOnce) {
    Server s(slowLimits(), GetParam());
    const struct {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"a length past the limit, no body sent",
         "POST /echo HTTP/1.1\r\nHost: h\r\nContent-Length: 101\r\n\r\n", "413"},
        {"an absurd length", "POST /echo HTTP/1.1\r\nHost: h\r\nContent-Length: 1e9\r\n\r\n",
         "400"},
        {"a negative length", "POST /echo HTTP/1.1\r\nHost: h\r\nContent-Length: -5\r\n\r\n",
         "400"},
        {"two lengths",
         "POST /echo HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         "400"},
        {"a line without a colon", "GET /ok HTTP/1.1\r\nHost h\r\n\r\n", "400"},
        {"a POST without a length or a body", "POST /echo HTTP/1.1\r\nHost: h\r\n\r\n", "200"},
        {"a head larger than allowed",
         "GET /ok HTTP/1.1\r\nX-Big: " + std::string(9000, 'x') + "\r\n\r\n", "431"},
    };
    for (const auto& c : cases) {
        Client client(s.port);
        client.send(c.request);
        const std::string reply = client.reply();
        EXPECT_EQ(reply.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << c.what << reply;
    }
}

TEST_P(GuardedServerTest, ChunkedBodiesAreCountedAsTheyArrive) {
    Server s(slowLimits(), GetParam());
    {
        Client c(s.port);
        c.send("POST /echo HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
               "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n");
        const std::string reply = c.reply();
        EXPECT_NE(reply.find("got 5: abcde"), reply.npos) << reply;
    }
    // Past the limit the answer comes while the client is still sending, and the rest of the
    // body is never kept.
    Client c(s.port);
    c.send("POST /echo HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n");
    std::string reply;
    int chunks = 0;
    for (; chunks < 1000 && reply.empty(); ++chunks) {
        c.send("20\r\n" + std::string(32, 'x') + "\r\n");
        reply = c.receive(20);
    }
    EXPECT_TRUE(startsWith(reply, "HTTP/1.1 413")) << reply;
    EXPECT_LE(chunks, 10);
}

TEST_P(GuardedServerTest, KeptAliveAndPipelinedRequestsAndContinue) {
    Server s(slowLimits(), GetParam());
    Client c(s.port);
    c.send("GET /ok HTTP/1.1\r\nHost: h\r\n\r\nPOST /echo HTTP/1.1\r\nHost: h\r\n"
           "Content-Length: 3\r\n\r\nxyz");
    std::string both;
    for (int tries = 0; tries < 100 && both.find("got 3: xyz") == both.npos; ++tries) {
        const std::string more = c.receive(100);
        both += more;
    }
    EXPECT_TRUE(startsWith(both, "HTTP/1.1 200")) << both;
    EXPECT_NE(both.find("got 3: xyz"), both.npos) << both;

    c.send("POST /echo HTTP/1.1\r\nHost: h\r\nContent-Length: 2\r\nExpect: 100-continue\r\n\r\n");
    const std::string goOn = c.receive(500);
    EXPECT_TRUE(startsWith(goOn, "HTTP/1.1 100 Continue")) << goOn;
    c.send("hi");
    EXPECT_NE(c.reply().find("got 2: hi"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Serving, GuardedServerTest,
                         testing::Values(Serving::Routes, Serving::Service), [](const auto& info) {
                             return info.param == Serving::Routes ? "Routes" : "Service";
                         });

// What only the front's own reply writing does: replies larger than the socket takes at
// once, several loops, and services that fail.
TEST(GuardedServerService, LargeRepliesFaultsAndSeveralLoops) {
    // A client that reads slowly still gets the whole of a reply far larger than the
    // socket's buffers, and while it waits the one loop serves other clients.
    Server one(slowLimits(), Serving::Service);
    Client slow(one.port);
    slow.send("GET /large HTTP/1.1\r\nHost: h\r\n\r\nGET /ok HTTP/1.1\r\nHost: h\r\n\r\n");
    Client other(one.port);
    other.send("GET /ok HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_TRUE(startsWith(other.reply(), "HTTP/1.1 200")) << "a writing connection held others";
    const std::string both = slow.receiveUntil(10000, [](const std::string& out) {
        return out.size() >= (4u << 20) + 100 && out.find("\r\n\r\nok") != out.npos;
    });
    EXPECT_TRUE(startsWith(both, "HTTP/1.1 200")) << both.substr(0, 100);
    EXPECT_NE(both.find("Content-Length: 4194304\r\n"), both.npos);
    EXPECT_EQ(std::count(both.begin(), both.end(), 'z'), 4 << 20);
    EXPECT_NE(both.find("\r\n\r\nok"), both.npos) << "the pipelined request after it";

    Limits l = slowLimits();
    l.loops = 3;
    Server s(l, Serving::Service);

    // A service that throws, or drops a request it meant to answer later: the client gets
    // the front's own 500, and the connection goes on.
    for (const char* path : {"/throws", "/dropped"}) {
        Client c(s.port);
        c.send(std::string("GET ") + path + " HTTP/1.1\r\nHost: h\r\n\r\n");
        EXPECT_TRUE(startsWith(c.reply(), "HTTP/1.1 500")) << path;
        c.send("POST /echo HTTP/1.1\r\nHost: h\r\nContent-Length: 2\r\n\r\nhi");
        EXPECT_NE(c.reply().find("got 2: hi"), std::string::npos) << path;
    }
    // Connections spread over the loops are each served, kept alive, and counted once.
    std::vector<std::unique_ptr<Client>> many;
    for (int i = 0; i < 9; ++i)
        many.push_back(std::make_unique<Client>(s.port));
    for (int round = 0; round < 2; ++round) {
        for (auto& c : many)
            c->send("GET /ok HTTP/1.1\r\nHost: h\r\n\r\n");
        for (auto& c : many)
            EXPECT_TRUE(startsWith(c->reply(), "HTTP/1.1 200"));
    }
}

// The head rules of RFC 9110 and RFC 9112 as a client meets them over the wire: each case is
// what is sent on a fresh connection, the statuses of the replies it gets in their order, and
// whether the server then closes the connection.
TEST_P(GuardedServerTest, HeadRulesOverTheWire) {
    Server s(slowLimits(), GetParam());
    const struct {
        const char* what;
        std::string request;
        std::vector<const char*> statuses;
        bool closes;
    } cases[] = {
        {"HTTP/1.1 without Host", "GET /ok HTTP/1.1\r\n\r\n", {"400"}, true},
        {"two Host lines", "GET /ok HTTP/1.1\r\nHost: h\r\nHost: h\r\n\r\n", {"400"}, true},
        {"the absolute form", "GET http://h:1/ok HTTP/1.1\r\nHost: h\r\n\r\n", {"200"}, false},
        {"Connection: keep-alive, close",
         "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive, close\r\n\r\n",
         {"200"},
         true},
        {"two blank lines between pipelined requests",
         "GET /ok HTTP/1.1\r\nHost: h\r\n\r\n\r\n\r\nGET /ok HTTP/1.1\r\nHost: h\r\n\r\n",
         {"200", "200"},
         false},
        {"blank lines of bare line feeds first",
         "\n\n\r\nGET /ok HTTP/1.1\r\nHost: h\r\n\r\n",
         {"200"},
         false},
        {"a bare CR in a chunk extension",
         "POST /echo HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
         "1;a\rb\r\nx\r\n0\r\n\r\n",
         {"400"},
         true},
        {"a NUL in a chunk extension",
         std::string("POST /echo HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
                     "1;a\0b\r\nx\r\n0\r\n\r\n",
                     75),
         {"400"},
         true},
        {"a trailer line without a colon",
         "POST /echo HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
         "1\r\nx\r\n0\r\nnocolon\r\n\r\n",
         {"400"},
         true},
        {"a good trailer",
         "POST /echo HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
         "1\r\nx\r\n0\r\nX-Sum: 1\r\n\r\n",
         {"200"},
         false},
    };
    for (const auto& c : cases) {
        Client client(s.port);
        client.send(c.request);
        std::string all;
        const std::size_t want = c.statuses.size();
        // Until as many replies as expected have come whole, heads and bodies.
        all = client.receiveUntil(3000, [&](const std::string& out) {
            std::size_t replies = 0, at = 0;
            while (replies < want) {
                const std::size_t headEnd = out.find("\r\n\r\n", at);
                const std::size_t length = out.find("Content-Length: ", at);
                if (headEnd == out.npos || length == out.npos || length > headEnd)
                    break;
                const std::size_t end = headEnd + 4 + std::stoul(out.substr(length + 16));
                if (out.size() < end)
                    break;
                ++replies;
                at = end;
            }
            return replies >= want;
        });
        std::vector<std::string> got;
        for (std::size_t at = all.find("HTTP/1.1 "); at != all.npos;
             at = all.find("HTTP/1.1 ", at + 1))
            got.push_back(all.substr(at + 9, 3));
        ASSERT_EQ(got.size(), want) << c.what << "\n" << all;
        for (std::size_t i = 0; i < want; ++i)
            EXPECT_EQ(got[i], c.statuses[i]) << c.what << "\n" << all;
        EXPECT_EQ(client.closedByServer(c.closes ? 3000 : 300), c.closes) << c.what;
    }

    // HTTP/1.0 is never sent a 100 (RFC 9110 §10.1.1): the reply comes once the body has.
    Client old(s.port);
    old.send("POST /echo HTTP/1.0\r\nContent-Length: 2\r\nExpect: 100-continue\r\n\r\n");
    EXPECT_EQ(old.receive(300), "");
    old.send("hi");
    const std::string reply = old.reply();
    EXPECT_TRUE(startsWith(reply, "HTTP/1.1 200")) << reply;
    EXPECT_EQ(reply.find("100 Continue"), reply.npos) << reply;
}

// A refused client that goes on sending is read and dropped for a moment only, a bounded
// amount at a time and in all: the loop goes on serving everyone else, and the client is cut
// off after about a mebibyte.
TEST_P(GuardedServerTest, ARefusedClientIsDrainedOnlySoFar) {
    Server s(slowLimits(), GetParam());
    Client flood(s.port);
    flood.send("POST /echo HTTP/1.1\r\nHost: h\r\nContent-Length: 101\r\n\r\n");
    const std::string chunk(1 << 16, 'x');
    std::size_t sent = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{flood.fd, POLLOUT, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = ::send(flood.fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN)
            break; // cut off
        if (n > 0)
            sent += std::size_t(n);
    }
    // What the kernel's buffers hold on both sides comes on top of the server's own mebibyte;
    // before the bound, half a second of loopback carried hundreds of them.
    EXPECT_LT(sent, std::size_t(48) << 20);
    Client other(s.port);
    other.send("GET /ok HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_TRUE(startsWith(other.reply(), "HTTP/1.1 200"));
}

// A full server makes room: past the total cap, the connection that has waited longest for
// its head is closed for the newcomer, so that slow clients from many addresses, each under
// its address's cap, cannot keep everyone else out.
TEST_P(GuardedServerTest, SlowClientsFromManyAddressesLockNobodyOut) {
    Limits l = slowLimits();
    l.maxConnections = 64;
    l.connectionsPerAddress = 4;
    l.loops = 2;
    Server s(l, GetParam());
    std::vector<std::unique_ptr<Client>> slow;
    // 26 addresses of 127.0.0.0/8, three each: 78 slow clients for 64 places.
    for (int address = 0; address < 26; ++address) {
        const std::string from =
            "127.0." + std::to_string(7 + address / 10) + "." + std::to_string(10 + address % 10);
        for (int k = 0; k < 3; ++k) {
            slow.push_back(std::make_unique<Client>(s.port, from.c_str()));
            slow.back()->send("GET /ok HTTP/1.1\r\nX-Slow: ");
        }
    }
    int served = 0;
    for (int i = 0; i < 20; ++i) {
        // The slow ones trickle on, and those that were closed connect again.
        for (auto& c : slow)
            if (!c->send("a")) {
                const int address = int(&c - &slow.front()) / 3;
                const std::string from = "127.0." + std::to_string(7 + address / 10) + "." +
                                         std::to_string(10 + address % 10);
                c = std::make_unique<Client>(s.port, from.c_str());
                c->send("GET /ok HTTP/1.1\r\nX-Slow: ");
            }
        Client normal(s.port);
        normal.send("GET /ok HTTP/1.1\r\nHost: h\r\n\r\n");
        served += startsWith(normal.reply(3000), "HTTP/1.1 200");
    }
    EXPECT_EQ(served, 20);
}

// At the descriptor limit the front neither spins nor stops for good: it leaves the listener
// alone for a moment at a time, says so once, and accepts again once descriptors are free.
TEST(GuardedServerDescriptors, OutOfDescriptorsPausesTheListenerAndLogsOnce) {
    Limits l = slowLimits();
    l.maxConnections = 1000;
    l.connectionsPerAddress = 1000;
    Server s(l, Serving::Service);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    // The clients' sockets first; then the process may open only a few more files, and the
    // clients connect: the server takes a few and finds no descriptor for the others.
    std::vector<std::unique_ptr<Client>> idle;
    int highest = 0;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<Client>());
        idle.back()->fd = socket(AF_INET, SOCK_STREAM, 0);
        highest = std::max(highest, idle.back()->fd);
    }
    testing::internal::CaptureStderr();
    rlimit small = before;
    small.rlim_cur = rlim_t(highest + 1 + 8);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &small), 0);
    for (auto& c : idle) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(std::uint16_t(s.port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(c->fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    }
    rusage start{};
    getrusage(RUSAGE_SELF, &start);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    rusage end{};
    getrusage(RUSAGE_SELF, &end);
    const auto cpu = [](const rusage& u) {
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
    // A spinning loop would have used the whole second.
    EXPECT_LT(cpu(end) - cpu(start), 0.3);
    // Back under the limit every waiting client is taken in and served.
    for (auto& c : idle)
        c->send("GET /ok HTTP/1.1\r\nHost: h\r\n\r\n");
    int served = 0;
    for (auto& c : idle)
        served += startsWith(c->reply(5000), "HTTP/1.1 200");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(served, 40);
    std::size_t said = 0;
    for (std::size_t at = log.find("cannot accept"); at != log.npos;
         at = log.find("cannot accept", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << log;
    EXPECT_NE(log.find("accepting again"), log.npos) << log;
}

// The cap fits the descriptors: raised as far as needed, chosen when not given, refused when
// the hard limit cannot take it.
TEST(GuardedServerDescriptors, TheCapIsFittedToTheDescriptorLimit) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    int chosen = 0;
    EXPECT_EQ(GuardedServer::fitToDescriptors(chosen, 100), "");
    EXPECT_GE(chosen, 16);
    EXPECT_LE(chosen, GuardedServer::defaultMostConnections);
    rlimit now{};
    getrlimit(RLIMIT_NOFILE, &now);
    EXPECT_GE(now.rlim_cur, rlim_t(chosen + 100));

    rlimit tight = before;
    tight.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    int fits = 150;
    EXPECT_EQ(GuardedServer::fitToDescriptors(fits, 100), "");
    int tooMany = int(std::min<rlim_t>(before.rlim_max, 1 << 30));
    const std::string refused = GuardedServer::fitToDescriptors(tooMany, 100);
    EXPECT_NE(refused.find("LimitNOFILE"), refused.npos) << refused;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
}
