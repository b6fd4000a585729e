// The server on a loopback socket, in this process, fed everything a careless or hostile
// client might send; afterwards the earlier readings must be intact and the server answering.
// Each case runs on both engines.
#include "HttpFrontend.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <httplib.h>

#include <QJsonArray>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace maker;
using maker::test::myJson;
using maker::test::variable;

namespace {

// Sends raw bytes on a fresh connection and returns whatever comes back before the close.
std::string sendRaw(int port, const std::string& bytes) {
    // A plain socket is used here because an HTTP client would not send malformed requests.
    // Callers get the reply as raw text, status line included, or an empty string when nothing
    // came back.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // Bounds each recv to ten seconds, so a connection that the server keeps open ends the
        // read loop instead of hanging the test.
        timeval timeout{10, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // The server may refuse and close while bytes are still going out. MSG_NOSIGNAL turns that
        // into an error return, where a SIGPIPE would kill the whole test process. The result is
        // ignored because the reply is what callers judge.
        [[maybe_unused]] auto sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // Closes the sending half only. The server sees that no more bytes will come, so a body
        // cut short is really cut short, while the reply can still be read.
        shutdown(fd, SHUT_WR);
        char buffer[4096];
        ssize_t n;
        // Zero means an orderly close and a negative value an error or the timeout. Both end the
        // loop and keep what has already arrived.
        while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0)
            reply.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return reply;
}

// SetUp builds the store, routes, front end, server thread and client in that order. A case that
// needs other settings calls TearDown, changes them and calls SetUp again; the database member
// stays the same throughout.
class ServerLoopbackTest : public testing::TestWithParam<test::Engine> {
protected:
    ServerLoopbackTest() {
        settings.requestsPerSecond = 0;
        // The body limit that the cases below are sized around: 3000 bytes of rubbish stay under
        // it and must fail as bad input, while 5000 go over it and must fail for their size.
        settings.maxBodyBytes = 4096;
        settings.logRequests = false;
    }

    void SetUp() override {
        store = ReadingStore::open(database.name()).store;
        ASSERT_TRUE(store);
        routes = std::make_unique<Routes>(settings, *store);
        frontend = std::make_unique<HttpFrontend>(*routes, settings);
        // Port 0 lets the system pick a free port and bind returns the one chosen, so test runs
        // side by side do not collide. Binding before the thread starts makes the port known here.
        port = frontend->bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        // run occupies its thread until TearDown calls stop, so it cannot be called on the test's
        // own thread.
        server = std::thread([this] { frontend->run(); });
        // Without this wait a request, or a stop from TearDown, could come before the server is
        // running.
        while (!frontend->isRunning())
            std::this_thread::yield();
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
    }

    void TearDown() override {
        // GoogleTest calls TearDown even when an assertion in SetUp failed before the thread was
        // started, and joining such a thread would throw. A thread already joined is not joinable
        // either, so a repeated call does nothing.
        if (server.joinable()) {
            frontend->stop();
            server.join();
        }
    }

    // The result converts to false when no HTTP reply came at all, which is different from a reply
    // with an error status. Cases assert on it before looking at the status where that matters.
    httplib::Result post(const std::string& path, const std::string& body) {
        return client->Post(path.c_str(), body, "application/x-www-form-urlencoded");
    }

    // Members are destroyed in reverse order, so the front end, routes and store go before the
    // database and the folder declared above them.
    test::TempDir dir;
    test::TestDatabase database{GetParam()};
    Settings settings;
    std::unique_ptr<ReadingStore> store;
    std::unique_ptr<Routes> routes;
    std::unique_ptr<HttpFrontend> frontend;
    std::unique_ptr<httplib::Client> client;
    std::thread server;
    int port = 0;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, ServerLoopbackTest,
                         testing::Values(test::Engine::Sqlite, test::Engine::Postgres),
                         test::engineName);

// Takes a snapshot of five readings, sends the bad input, then reads again. Only one of the odd
// requests is a valid write, so the final list must be that reading followed by the five unchanged
// ones.
TEST_P(ServerLoopbackTest, SurvivesBadInputWithEarlierReadingsIntact) {
    const std::string writePath = "/tovrinLab/plemyWrite.php";
    const std::string readPath = "/tovrinLab/plemyRead.php";
    for (int i = 1; i <= 5; ++i) {
        auto result = post(writePath, test::writeBody("uid" + std::to_string(i) + ".1",
                                                      "City " + std::to_string(i)));
        ASSERT_TRUE(result);
        ASSERT_EQ(result->body, "status=ok");
    }
    const QJsonArray earlier = myJson(post(readPath, "metodo=read&rn=30")->body)["righe"].toArray();
    ASSERT_EQ(earlier.size(), 5);

    // Starts from a complete, valid write and replaces the value of one field, so a refusal can
    // only be due to that field.
    auto fieldsWith = [](const std::string& name, const std::string& value) {
        auto fields = test::writeFields("uid77.7");
        for (auto& field : fields)
            if (field.first == name)
                field.second = value;
        return FormCodec::encodePairs(fields);
    };
    const std::string sql = "x'); DROP TABLE readings; --";
    // Bodies without usable fields come first, then writes with one bad field. The string with a
    // zero byte needs its explicit length of 4, or it would end at that zero and be empty. The
    // high bytes in the field values do not form valid UTF-8.
    std::vector<std::string> refused = {"%",
                                        "a",
                                        "&&&",
                                        "metodo=write&&",
                                        std::string("\0\x01\xFF\xFE", 4),
                                        "=====",
                                        std::string(3000, '&'),
                                        std::string(3000, 'a') + "=1",
                                        fieldsWith("my_location", std::string(101, 'a')),
                                        fieldsWith("my_location", "\xC3\x28"),
                                        fieldsWith("my_location", "\xED\xA0\x80"),
                                        fieldsWith("my_location", "\xC0\xAF"),
                                        fieldsWith("temperature", "\xFF")};
    // The same SQL text goes into fields whose values are restricted. The city field is left out
    // because it accepts such text, as checked after the loop.
    for (const char* field : {"metodo", "meteo_conditions", "temperature", "humidity", "uuid"})
        refused.push_back(fieldsWith(field, sql));
    for (const auto& body : refused) {
        auto result = post(writePath, body);
        // A dropped connection counts as a failure: each bad body must get a proper reply.
        // PrintToString escapes the unprintable bytes in the message.
        ASSERT_TRUE(result) << testing::PrintToString(body);
        EXPECT_EQ(result->status, 400) << testing::PrintToString(body);
        EXPECT_EQ(variable(result->body, "status"), "error");
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    }
    // SQL in the one free-text field is a valid city line: stored as plain text.
    EXPECT_EQ(post(writePath, fieldsWith("my_location", sql))->body, "status=ok");

    // Bodies over the limit are refused before they are read, with a readable reply.
    for (const std::size_t size : {std::size_t{5000}, std::size_t{1} << 20}) {
        // Both sizes are past the 4096-byte limit, one by little and one by far, since 1 << 20 is
        // 1048576 bytes. They must give 413, not the 400 of a field that is too long.
        auto result = post(writePath, fieldsWith("my_location", std::string(size, 'a')));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 413);
        EXPECT_EQ(variable(result->body, "status"), "error");
    }
    // Near misses of real paths must not be served: a known name with a suffix, or with an encoded
    // zero byte after it, is an unknown path. Each is tried with GET and with POST.
    for (const char* path : {"/", "/tovrinLab/", "/tovrinLab/plemyRead.php.bak", "/x/../etc/passwd",
                             "/tovrinLab/plemyRead.php%00", "/%ff%fe"}) {
        auto result = client->Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
        EXPECT_EQ(variable(result->body, "status"), "error") << path;
        EXPECT_EQ(post(path, "metodo=read")->status, 404) << path;
    }
    // A method that is not served on a known path gets the same 404 as an unknown path.
    EXPECT_EQ(client->Delete(writePath.c_str())->status, 404);
    EXPECT_EQ(client->Put(writePath.c_str(), "x", "text/plain")->status, 404);
    // Requests that are not HTTP at all, cut short, or with an address over the limit.
    sendRaw(port, "GARBAGE\r\n\r\n");
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    sendRaw(port, std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11));
    // Promises 500 bytes but sends 10, then sendRaw closes its sending half. The reply is not
    // looked at; the row count below shows that no partial write was stored.
    sendRaw(port, "POST " + writePath + " HTTP/1.1\r\nContent-Length: 500\r\n\r\nmetodo=wri");
    sendRaw(port, "POST " + writePath + " HTTP/1.1\r\nContent-Length: -5\r\n\r\n");
    // A request line over the limit is refused in the server's own form.
    const std::string longLine =
        sendRaw(port, "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(longLine.starts_with("HTTP/1.1 414")) << longLine;
    EXPECT_NE(longLine.find("status=error"), std::string::npos);

    // Uses the same client as before the bad input, so this also shows that the server still
    // answers.
    const auto now = post(readPath, "metodo=read&rn=30");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->status, 200);
    const QJsonArray righe = myJson(now->body)["righe"].toArray();
    // Five earlier readings plus the one with SQL as its city. A seventh row would mean that some
    // refused or truncated write had been stored.
    ASSERT_EQ(righe.size(), 6);
    // The newest reading comes first, so the SQL city is row 0 and the old rows move down by one:
    // righe[1] must equal earlier[0], and righe[5] must equal earlier[4].
    EXPECT_EQ(righe[0].toObject()["location"].toString().toStdString(), sql);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(righe[i + 1], earlier[i]) << "row " << i;
    EXPECT_EQ(post(writePath, test::writeBody("uid6.1"))->body, "status=ok");
}

TEST_P(ServerLoopbackTest, ServesTheBannerWithItsType) {
    // The fixture has already started a server without a banner. It is stopped before settings
    // change, so the running thread never sees them altered, and then started again with the file
    // set.
    TearDown();
    test::writeFile(dir.file("banner.png"),
                    test::readFile(MAKER_SOURCE_DIR "/published/banner.png"));
    settings.bannerFile = dir.file("banner.png");
    SetUp();
    const auto result = client->Get("/mobileapp/banner/banner.php?appid=BVT");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
    // The image must arrive byte for byte as it is on disk.
    EXPECT_EQ(result->body, test::readFile(settings.bannerFile));
    // The same path without the appid parameter is a 404, even though a banner is configured.
    EXPECT_EQ(client->Get("/mobileapp/banner/banner.php")->status, 404);
}

TEST_P(ServerLoopbackTest, ChunkedAndLyingBodiesAreRefusedAtOnceAndNothingOfThemStored) {
    const std::string writePath = "/tovrinLab/plemyWrite.php";
    const std::string write = test::writeBody("uid5.5", "Chunked City");
    // Cuts a body into HTTP chunks: the size in hexadecimal, the data, and a final chunk of size
    // zero. Ten bytes in pieces of 7 become a chunk "7", a chunk "3" and the closing "0"; a full
    // piece of 512 is announced as "200".
    auto chunked = [](const std::string& body, std::size_t piece) {
        std::string out;
        for (std::size_t i = 0; i < body.size(); i += piece) {
            const std::string part = body.substr(i, piece);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", part.size());
            out += size + part + "\r\n";
        }
        return out + "0\r\n\r\n";
    };
    // Ends after a header line without the blank line, so each case can add its own headers.
    // "Connection: close" has the server hang up after its reply, which ends the loop in sendRaw
    // without waiting for the timeout.
    const std::string head = "POST " + writePath +
                             " HTTP/1.1\r\nHost: h\r\nContent-Type: "
                             "application/x-www-form-urlencoded\r\nConnection: close\r\n";
    // A chunked write within the limit is a write like any other.
    EXPECT_NE(sendRaw(port, head + "Transfer-Encoding: chunked\r\n\r\n" + chunked(write, 7))
                  .find("status=ok"),
              std::string::npos);
    // Past the limit, however it is cut, nothing is stored.
    std::string big = test::writeBody("uid6.6", std::string(20000, 'a'));
    // Cases expecting 413 are too large, whether that shows in the chunks or in the announced
    // length alone. Cases expecting 400 leave the length of the body contradictory, unreadable or
    // absent. In "two lengths" the second one is right, yet the request must still be refused. A
    // piece of 1 << 20 is larger than the body, so it goes out as a single chunk.
    const struct {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"a 20 KB chunked write", head + "Transfer-Encoding: chunked\r\n\r\n" + chunked(big, 512),
         " 413 "},
        {"one chunk past the limit",
         head + "Transfer-Encoding: chunked\r\n\r\n" + chunked(big, 1 << 20), " 413 "},
        {"a length and chunks",
         head + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n" + chunked(write, 7),
         " 400 "},
        {"two lengths",
         head + "Content-Length: 3\r\nContent-Length: " + std::to_string(write.size()) +
             "\r\n\r\n" + write,
         " 400 "},
        {"a header line without a colon",
         head + "Sneaky\r\nContent-Length: " + std::to_string(write.size()) + "\r\n\r\n" + write,
         " 400 "},
        {"an absurd length", head + "Content-Length: 99999999999999999999999\r\n\r\n", " 400 "},
        {"a length over the limit, no body", head + "Content-Length: 100000\r\n\r\n", " 413 "},
        {"no length and no body", head + "\r\n", " 400 "},
    };
    for (const auto& c : cases) {
        const std::string reply = sendRaw(port, c.request);
        // In "HTTP/1.1 413 ..." the version takes the first 8 characters, so the next 5 are the
        // status with a space on each side.
        EXPECT_EQ(reply.substr(8, 5), c.status) << c.what << "\n" << reply;
        EXPECT_NE(reply.find("status=error"), std::string::npos) << c.what;
    }
    const QJsonArray righe =
        myJson(post("/tovrinLab/plemyRead.php", "metodo=read&rn=30")->body)["righe"].toArray();
    // The one row is the valid chunked write. Several refused cases carry that same complete
    // write, so a second row would show that one of them had got through.
    ASSERT_EQ(righe.size(), 1);
    EXPECT_EQ(righe[0].toObject()["location"].toString(), "Chunked City");
}

// Behind a balancer the rate limit goes by the client it names, and only a balancer named in
// the settings is believed.
TEST_P(ServerLoopbackTest, TheRateLimitTakesTheClientThatATrustedBalancerNames) {
    // Sends a read that claims to come from the given address and returns the status, or -1
    // without a reply. The parameter hides the member of the same name, hence this->client.
    auto readsAs = [&](const std::string& client) {
        const httplib::Headers named{{"X-Real-IP", client}};
        const auto result =
            this->client->Post("/tovrinLab/plemyRead.php", named, "metodo=read&rn=30",
                               "application/x-www-form-urlencoded");
        return result ? result->status : -1;
    };
    for (const bool trusted : {true, false}) {
        TearDown();
        // At 0.001 requests per second one request is regained in 1000 seconds, so in practice
        // only the burst of 2 is available: two reads pass and the third gets 429.
        settings.requestsPerSecond = 0.001;
        settings.burst = 2;
        settings.trustedProxies =
            trusted ? std::vector<std::string>{"::1", "127.0.0.1"} : std::vector<std::string>{};
        SetUp();
        const std::string first = trusted ? "10.0.0.1" : "10.0.0.3";
        const std::string second = trusted ? "10.0.0.2" : "10.0.0.4";
        EXPECT_EQ(readsAs(first), 200);
        EXPECT_EQ(readsAs(first), 200);
        EXPECT_EQ(readsAs(first), 429);
        // Its own bucket when the balancer is trusted; the balancer's, spent, when not.
        EXPECT_EQ(readsAs(second), trusted ? 200 : 429) << trusted;
    }
}
