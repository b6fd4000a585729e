/*
 * Drives the HTTP client against a real server on loopback and checks which answers count as
 * replies and which as failures. The server works on its own thread, while the client's answers
 * arrive through the test thread's event loop, so each wait has to keep that loop running.
 * Transfer time-outs follow a virtual clock that stands still unless a test moves it; real time
 * only limits how long a test may wait.
 */
#include "platform/Http.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <httplib.h>

#include <atomic>
#include <thread>

namespace {

// A real server on loopback, answering from its own thread.
struct LocalServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Written by the test thread and read by the handler of /hang on a server thread, hence
    // atomic.
    std::atomic<bool> release{false};
    LocalServer() {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello", "text/plain");
        });
        server.Get("/404", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content(R"({"message":"","cod":"404"})", "application/json");
        });
        server.Get("/503", [](const httplib::Request&, httplib::Response& r) {
            r.status = 503;
            r.set_content("busy", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        // Holds the answer back for 500 × 10 ms, about 5 s, or until release is set.
        server.Get("/hang", [this](const httplib::Request&, httplib::Response& r) {
            for (int i = 0; i < 500 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            r.set_content("late", "text/plain");
        });
        // Echoes the body, so a test can compare the bytes that were sent.
        server.Post("/form", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(q.body, "text/plain");
        });
        // The system picks a free port, and it is known before the thread starts, so url() is
        // valid once the constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() passes over a server that is not listening yet, which would then never end.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        // The order matters: release lets a waiting /hang handler finish, stop() ends the
        // listening loop, and join() waits for the thread, which must not outlive the server it
        // uses.
        release = true;
        server.stop();
        thread.join();
    }
    QUrl url(const char* path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
    }
};

// ok and body mean something only once done is true.
struct Outcome {
    bool done = false, ok = false;
    QByteArray body;
};

// Runs the event loop until the request has answered (or a generous wall-clock limit passes,
// which only guards against a hung test).
Outcome fetch(platform::Http& http, platform::Http::Request req,
              platform::VirtualClock* advance = nullptr) {
    Outcome out;
    auto pending = http.send(req, [&](bool ok, const QByteArray& body) {
        out.done = true;
        out.ok = ok;
        out.body = body;
    });
    QElapsedTimer guard;
    guard.start();
    while (!out.done && guard.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Each pass adds a second of virtual time, so a limit of 3000 ms is reached after three
        // passes, long before /hang answers by itself.
        if (advance)
            advance->advance(1000); // the transfer time-out is on the app's clock
    }
    return out;
}

} // namespace

TEST(Http, RepliesAndFailures) {
    LocalServer s;
    platform::VirtualClock clock;
    // A limit of 5000 ms and a cap of 1024 bytes. The clock is never advanced here, so no failure
    // below can be a time-out; /big sends 65536 bytes and exceeds the cap.
    platform::Http http(clock, 5000, 1024);
    const struct {
        const char* path;
        bool ok;
        QByteArray body;
    } cases[] = {
        {"/ok", true, "hello"},
        {"/404", true, R"({"message":"","cod":"404"})"}, // a client error with a body is a reply
        {"/503", false, ""},
        {"/big", false, ""}, // over the size cap
    };
    for (const auto& c : cases) {
        const Outcome o = fetch(http, {platform::Http::Method::Get, s.url(c.path), {}});
        ASSERT_TRUE(o.done) << c.path;
        EXPECT_EQ(o.ok, c.ok) << c.path;
        EXPECT_EQ(o.body, c.body) << c.path;
    }
    // Nothing is expected to listen on port 1, so the connection itself fails and there is no HTTP
    // status at all.
    const Outcome refused =
        fetch(http, {platform::Http::Method::Get, QUrl("http://127.0.0.1:1/"), {}});
    EXPECT_TRUE(refused.done);
    EXPECT_FALSE(refused.ok);
}

TEST(Http, RequestThatDoesNotCompleteInTimeFails) {
    LocalServer s;
    platform::VirtualClock clock;
    platform::Http http(clock, 3000, 1024);
    const Outcome o = fetch(http, {platform::Http::Method::Get, s.url("/hang"), {}}, &clock);
    EXPECT_TRUE(o.done);
    EXPECT_FALSE(o.ok);
}

TEST(Http, FormPostAndReplacedRequest) {
    LocalServer s;
    platform::VirtualClock clock;
    platform::Http http(clock, 5000, 4096);
    const QByteArray form =
        platform::Http::formEncode({{"metodo", "write"}, {"my_location", "A&B = C+D"}});
    // The separators inside a value are escaped so that they cannot split the field, and a space
    // becomes %20 rather than a plus sign.
    EXPECT_EQ(form, "metodo=write&my_location=A%26B%20%3D%20C%2BD");
    const Outcome o = fetch(http, {platform::Http::Method::Post, s.url("/form"), form});
    EXPECT_EQ(o.body, form);

    platform::HttpRequest request(http);
    QList<QByteArray> replies;
    request.onReply = [&](const QByteArray& b) { replies << b; };
    request.get(s.url("/hang"));
    request.get(s.url("/ok")); // replaces the first: only this answer is heard
    QElapsedTimer guard;
    guard.start();
    while (replies.isEmpty() && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The first request may answer only now, after "hello" was heard. The extra rounds give a late
    // reply the chance to arrive, and the list must still hold one entry.
    s.release = true;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(replies, QList<QByteArray>({"hello"}));
}
