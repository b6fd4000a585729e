/*
 * Tests the HTTP client against a real server on loopback. The server answers on its own threads
 * while the test thread pumps Qt's event loop until the callback has run, and the time-out is
 * driven separately by a virtual clock. Plain sends are checked through a helper that collects the
 * outcome, and the request object through its reply and failure callbacks.
 */
#include "platform/io/Http.h"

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
    // Lets a waiting /hang handler finish early. It is set on the test's thread and read on a
    // server thread, hence atomic.
    std::atomic<bool> release{false};
    // Counts served requests for /ok only, which shows whether a redirect was really followed to
    // its target.
    std::atomic<int> hits{0};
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
        // Holds the answer back for up to 500 waits of 10 ms, about five seconds, unless released
        // sooner.
        server.Get("/hang", [this](const httplib::Request&, httplib::Response& r) {
            for (int i = 0; i < 500 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            r.set_content("late", "text/plain");
        });
        server.Post("/form", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(q.body, "text/plain");
        });
        // Sends the client on to the address in `to`, counting the requests that reach it.
        server.Get("/redirect", [](const httplib::Request& q, httplib::Response& r) {
            r.set_redirect(q.get_param_value("to"));
        });
        server.set_logger([this](const httplib::Request& q, const httplib::Response&) {
            if (q.path == "/ok")
                ++hits;
        });
        // Binding before the thread starts means the system's chosen port is known by the time a
        // test builds an address.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() passes over a server that is not listening yet, which would then never end.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: release frees a handler still waiting in /hang, stop() makes the
    // listening call return, and only then can join() finish. A thread destroyed while still
    // joinable would end the whole program.
    ~LocalServer() {
        release = true;
        server.stop();
        thread.join();
    }
    QUrl url(const char* path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
    }
};

// `done` tells a request that failed from one that never answered, as both leave `ok` false and
// may leave `status` at 0.
struct Outcome {
    bool done = false, ok = false;
    int status = 0;
    QByteArray body;
};

// Runs the event loop until the request has answered (or a generous wall-clock limit passes,
// which only guards against a hung test).
Outcome fetch(platform::Http& http, platform::Http::Request req,
              platform::VirtualClock* advance = nullptr) {
    Outcome out;
    // The handle is kept until the function returns, and as it is declared after `out` it is
    // destroyed first. The callback writes into `out` by reference.
    auto pending = http.send(req, [&](bool ok, int status, const QByteArray& body) {
        out.done = true;
        out.ok = ok;
        out.status = status;
        out.body = body;
    });
    QElapsedTimer guard;
    guard.start();
    while (!out.done && guard.elapsed() < 10000) {
        // The reply arrives through Qt's event loop, so nothing would be heard if this thread
        // merely slept.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (advance)
            advance->advance(1000); // the transfer time-out is on the app's clock
    }
    return out;
}

} // namespace

TEST(Http, RepliesAndFailures) {
    LocalServer s;
    platform::VirtualClock clock;
    // Five seconds of virtual time and a 1024-byte cap. /big sends 65536 bytes and so fails with
    // status 0, whereas /503 fails but keeps its status and loses its body.
    platform::Http http(clock, 5000, 1024);
    const struct {
        const char* path;
        bool ok;
        int status;
        QByteArray body;
    } cases[] = {
        {"/ok", true, 200, "hello"},
        // A client error with a body is a reply.
        {"/404", true, 404, R"({"message":"","cod":"404"})"},
        {"/503", false, 503, ""},
        {"/big", false, 0, ""}, // over the size cap
    };
    for (const auto& c : cases) {
        const Outcome o = fetch(http, {platform::Http::Method::Get, s.url(c.path), {}});
        ASSERT_TRUE(o.done) << c.path;
        EXPECT_EQ(o.ok, c.ok) << c.path;
        EXPECT_EQ(o.status, c.status) << c.path;
        EXPECT_EQ(o.body, c.body) << c.path;
    }
    // Expects nothing to be listening on port 1, so the connection itself fails and there is no
    // HTTP status to look at.
    const Outcome refused =
        fetch(http, {platform::Http::Method::Get, QUrl("http://127.0.0.1:1/"), {}});
    EXPECT_TRUE(refused.done);
    EXPECT_FALSE(refused.ok);
}

TEST(Http, RequestThatDoesNotCompleteInTimeFails) {
    LocalServer s;
    platform::VirtualClock clock;
    platform::Http http(clock, 3000, 1024);
    // Passing the clock moves virtual time on by a second per pass, so the 3000 ms limit is
    // reached after a few passes, long before /hang would answer by itself.
    const Outcome o = fetch(http, {platform::Http::Method::Get, s.url("/hang"), {}}, &clock);
    EXPECT_TRUE(o.done);
    EXPECT_FALSE(o.ok);
}

TEST(Http, FormPostAndReplacedRequest) {
    LocalServer s;
    platform::VirtualClock clock;
    platform::Http http(clock, 5000, 4096);
    // The separators inside a value must be escaped or the form would split in the wrong place: &
    // becomes %26, = becomes %3D, and + becomes %2B because a bare plus is read as a space in form
    // data. The space itself is sent as %20.
    const QByteArray form =
        platform::Http::formEncode({{"metodo", "write"}, {"my_location", "A&B = C+D"}});
    EXPECT_EQ(form, "metodo=write&my_location=A%26B%20%3D%20C%2BD");
    // /form echoes the body, so equality shows that the encoded bytes were sent unchanged.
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
    // Released only after the second answer is in, so the first handler can now send "late". The
    // further rounds of the event loop give that answer a chance to be heard, and the list must
    // still hold "hello" alone.
    s.release = true;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(replies, QList<QByteArray>({"hello"}));
}

TEST(Http, RedirectsAreFollowedOnlyToTheSameSchemeHostAndPort) {
    // Two servers on different ports, so that a redirect differing only in its port has somewhere
    // real to arrive and be counted.
    LocalServer s, other;
    platform::VirtualClock clock;
    platform::Http http(clock, 5000, 1024);
    const QString here = QStringLiteral("127.0.0.1:%1").arg(s.port);
    const struct {
        QString to;
        bool followed;
    } cases[] = {
        {"/ok?APPID=secret", true},
        {"http://" + here + "/ok", true},
        {QStringLiteral("http://127.0.0.1:%1/ok?APPID=secret").arg(other.port), false},
        {QStringLiteral("http://localhost:%1/ok?APPID=secret").arg(s.port), false},
        {"https://" + here + "/ok", false},
    };
    for (const auto& c : cases) {
        QUrl url = s.url("/redirect");
        // The target is percent-encoded so that its own ? and = stay inside the value of `to`
        // instead of being read as part of this query.
        url.setQuery("to=" + QUrl::toPercentEncoding(c.to));
        const Outcome o = fetch(http, {platform::Http::Method::Get, url, {}});
        ASSERT_TRUE(o.done) << c.to.toStdString();
        EXPECT_EQ(o.ok, c.followed) << c.to.toStdString();
        EXPECT_EQ(o.body, c.followed ? "hello" : "") << c.to.toStdString();
    }
    // Of the five targets, the relative one and the one spelling out the same host and port are
    // followed, which makes two hits here and none on the other server.
    EXPECT_EQ(other.hits, 0); // the other port never heard of the key
    EXPECT_EQ(s.hits, 2);     // nor did this server under its other name
}

TEST(Http, TheMakerScriptsTakeOnlyA200) {
    LocalServer s;
    platform::VirtualClock clock;
    platform::Http http(clock, 5000, 1024);
    // The same two requests run under both policies. A 404 with a body is a reply under Answers
    // but a failure under Only200, whose callback receives no body.
    for (const auto accepts :
         {platform::HttpRequest::Accepts::Answers, platform::HttpRequest::Accepts::Only200}) {
        platform::HttpRequest request(http, accepts);
        QStringList heard;
        request.onReply = [&](const QByteArray& b) { heard << QString::fromUtf8(b); };
        request.onFailure = [&] { heard << "failed"; };
        for (const char* path : {"/ok", "/404"}) {
            request.get(s.url(path));
            QElapsedTimer guard;
            guard.start();
            // Each request must finish before the next get(), which would otherwise replace it and
            // leave an entry out of `heard`.
            while (request.pending() && guard.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const QStringList expected = accepts == platform::HttpRequest::Accepts::Answers
                                         ? QStringList{"hello", R"({"message":"","cod":"404"})"}
                                         : QStringList{"hello", "failed"};
        EXPECT_EQ(heard, expected);
    }
}
