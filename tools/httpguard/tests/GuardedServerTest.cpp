// The front on loopback, against clients that trickle, flood, lie about lengths or never end
// their bodies, while honest clients go on being served.
#include "GuardedServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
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
