/*
 * Drives a DevServer over real loopback connections and checks its replies, its request log and
 * the faults it can be told to produce. Each test gets a fresh server running on its own thread.
 * The control routes under /_faults and /_requests steer and inspect it, while other paths stand
 * for the services. Where a test depends on another thread having got somewhere, it polls for that
 * state instead of sleeping for a guessed time.
 */
#include "DevServer.h"
#include "XmlReading.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

namespace {

constexpr std::int64_t now = 1736936400; // 2025-01-15 10:20:00 UTC

// A server on a free loopback port, run on a thread of its own, with a fixed clock.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<DevServer>(Gazetteer::builtIn(), weather, [] { return now; });
        // Port 0 lets the system pick a free port, and bind returns the one chosen.
        port = server->bind("127.0.0.1", 0);
        // A failure here leaves before the thread is started. TearDown still runs, which is one
        // reason it checks for a joinable thread.
        ASSERT_GT(port, 0);
        serving = std::thread([this] { server->run(); });
        // The polling that follows uses a control route, so it leaves no lines in the request log
        // that tests compare.
        client = makeClient();
        // Wait until requests are answered.
        while (!client->Get("/_faults"))
            std::this_thread::yield();
    }

    void TearDown() override {
        // A test may already have stopped the server and joined its thread, so this can be the
        // second stop.
        server->stop();
        if (serving.joinable())
            serving.join();
    }

    std::unique_ptr<httplib::Client> makeClient() const {
        auto made = std::make_unique<httplib::Client>("127.0.0.1", port);
        made->set_url_encode(false); // send targets exactly as written
        // Long enough to wait on a held request, yet limited, so one that is never released ends
        // as a failed result.
        made->set_read_timeout(30);
        return made;
    }

    // -1 means that no reply came, which no HTTP status can be mistaken for.
    int status(const std::string& target) const {
        const httplib::Result result = client->Get(target);
        return result ? result->status : -1;
    }

    // A lost reply and an empty body look the same here; status tells them apart.
    std::string body(const std::string& target) const {
        const httplib::Result result = client->Get(target);
        return result ? result->body : std::string{};
    }

    // Joins status and body so that one comparison covers both, as in "200 cleared".
    std::string post(const std::string& target) const {
        const httplib::Result result = client->Post(target);
        return result ? std::to_string(result->status) + " " + result->body : "no reply";
    }

    // Declared before the server that is given it, so it is destroyed after it.
    WeatherGenerator weather;
    std::unique_ptr<DevServer> server;
    int port = 0;
    std::thread serving;
    std::unique_ptr<httplib::Client> client;
};

const std::string wwoMilan =
    "/free/v1/weather.ashx?q=Milan%2C%20Italy&format=xml&num_of_days=5&includelocation=yes&key=K1";
const std::string owmZurich = "/data/2.5/forecast?q=Z%C3%BCrich&mode=xml&units=metric&APPID=K2";

// The log is compared as a whole at the end, so the requests here must keep their order and
// number. It must show the targets still percent-encoded, with only the key values replaced.
TEST_F(DevServerTest, ServesEveryServiceAndLogsWhatWasAskedWithKeysMasked) {
    EXPECT_EQ(textAt(parsedXml(body(wwoMilan)), "nearest_area/country"), "Italy");
    const httplib::Result forecast = client->Get(owmZurich);
    ASSERT_TRUE(forecast);
    EXPECT_EQ(forecast->get_header_value("Content-Type"), "application/xml; charset=utf-8");
    EXPECT_EQ(textAt(parsedXml(forecast->body), "location/name"), "Zürich");
    // An unknown place is answered in JSON although the request asks for XML.
    EXPECT_EQ(body("/data/2.5/forecast/daily?q=Nowhere&mode=xml&units=metric&cnt=5&APPID=K2"),
              R"({"message":"","cod":"404"})");
    EXPECT_EQ(textAt(parsedXml(body("/maps/api/timezone/xml?location=47.3769,8.5417&timestamp=" +
                                    std::to_string(now) + "&sensor=true")),
                     "raw_offset"),
              "3600.0000000");
    EXPECT_EQ(
        textAt(parsedXml(body("/maps/api/geocode/xml?latlng=45.47,9.2&sensor=true&language=en")),
               "status"),
        "OK");
    EXPECT_EQ(status("/no/such/service?key=K3"), 404);
    // A control request made before the log is read, to show that it adds no line.
    post("/_faults?mode=none");

    EXPECT_EQ(body("/_requests"),
              "GET /free/v1/weather.ashx?q=Milan%2C%20Italy&format=xml&num_of_days=5"
              "&includelocation=yes&key=****\n"
              "GET /data/2.5/forecast?q=Z%C3%BCrich&mode=xml&units=metric&APPID=****\n"
              "GET /data/2.5/forecast/daily?q=Nowhere&mode=xml&units=metric&cnt=5&APPID=****\n"
              "GET /maps/api/timezone/xml?location=47.3769,8.5417&timestamp=1736936400"
              "&sensor=true\n"
              "GET /maps/api/geocode/xml?latlng=45.47,9.2&sensor=true&language=en\n"
              "GET /no/such/service?key=****\n");
    EXPECT_EQ(post("/_requests/clear"), "200 cleared\n");
    EXPECT_EQ(body("/_requests"), "");
}

TEST_F(DevServerTest, FailingFiveRequestsLetsTheSixthThrough) {
    EXPECT_EQ(post("/_faults?mode=fail&count=5"), "200 mode=fail remaining=5 held=0\n");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(status(wwoMilan), 500);
        body("/_requests"); // the control routes use up nothing
    }
    EXPECT_EQ(status(wwoMilan), 200);
    // The mode falls back to none by itself once the count is used up.
    EXPECT_EQ(body("/_faults"), "mode=none remaining=0 held=0\n");
}

TEST_F(DevServerTest, GarbageIsAPlainTextReplyThatIsNotXml) {
    post("/_faults?mode=garbage&count=1");
    const httplib::Result reply = client->Get(owmZurich);
    ASSERT_TRUE(reply);
    // The status reports success, so a client can find the fault only by reading the body.
    EXPECT_EQ(reply->status, 200);
    QDomDocument document;
    EXPECT_FALSE(document.setContent(QByteArray::fromStdString(reply->body)));
    EXPECT_FALSE(reply->body.empty());
}

TEST_F(DevServerTest, DeepIsWellFormedXmlNestedTwoHundredThousandDeep) {
    post("/_faults?mode=deep&count=1");
    const httplib::Result reply = client->Get(owmZurich);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    int depth = 0, deepest = 0;
    // Counts tags in one flat pass, without recursion. "<a><a></a></a>" gives a deepest level of 2
    // and ends at 0. If there is no declaration, find returns npos, the loop never runs and the
    // depth check fails.
    for (std::size_t i = reply->body.find("?>"); i < reply->body.size(); ++i) {
        if (reply->body.compare(i, 3, "<a>") == 0)
            deepest = std::max(deepest, ++depth);
        else if (reply->body.compare(i, 4, "</a>") == 0)
            --depth;
    }
    EXPECT_EQ(deepest, 200000);
    EXPECT_EQ(depth, 0);
    // The tags alone take 200000 * 7 = 1400000 bytes, and the limit is 4194304.
    EXPECT_LT(reply->body.size(), 4u << 20); // under the app's reply cap
    // One request only: the next is the service's own answer again.
    EXPECT_EQ(client->Get(owmZurich)->body.find("<a>"), std::string::npos);
}

TEST_F(DevServerTest, HeldRequestBlocksNobodyElseAndGoesWhenCleared) {
    post("/_faults?mode=hang&count=1");
    // Written by the waiting thread and read only after the join, so it needs no lock.
    int heldStatus = 0;
    std::thread waiting([&] {
        // Uses a client of its own, because the fixture's client keeps polling while this request
        // is held.
        const httplib::Result result = makeClient()->Get(owmZurich);
        heldStatus = result ? result->status : -1;
    });
    // The single fault is used up as soon as the request takes it, so the mode already reads none
    // while one request is held.
    while (body("/_faults") != "mode=none remaining=0 held=1\n")
        std::this_thread::yield();
    // Several clients at once, as an app opens a few connections.
    std::vector<std::unique_ptr<httplib::Client>> others;
    for (int i = 0; i < 4; ++i) {
        others.push_back(makeClient());
        const httplib::Result served = others.back()->Get(wwoMilan);
        ASSERT_TRUE(served);
        EXPECT_EQ(served->status, 200);
    }
    // Only the start is compared, since the held request may or may not have left by the time this
    // reply is written.
    EXPECT_EQ(post("/_faults/clear").rfind("200 mode=none remaining=0", 0), 0u);
    waiting.join();
    // A held request is answered with 504 when it is let go.
    EXPECT_EQ(heldStatus, 504);
    EXPECT_EQ(body("/_faults"), "mode=none remaining=0 held=0\n");
}

TEST_F(DevServerTest, StoppingLetsHeldRequestsGo) {
    post("/_faults?mode=hang&count=2");
    std::thread waiting([&] { makeClient()->Get(owmZurich); });
    // Stopping too early would test nothing, so this waits until the request is really held.
    while (server->faults().held() == 0)
        std::this_thread::yield();
    server->stop();
    // Joining here shows that run returns even with a request held, and leaves TearDown no thread
    // to join.
    serving.join();
    waiting.join();
    EXPECT_EQ(server->faults().held(), 0);
}

TEST_F(DevServerTest, RefusesFaultsItCannotArm) {
    // In turn: an unknown mode, a negative count, a count that is not a number, a missing mode,
    // and a count too large for 32 bits.
    for (const char* target :
         {"/_faults?mode=explode", "/_faults?mode=fail&count=-1", "/_faults?mode=fail&count=ten",
          "/_faults?count=2", "/_faults?mode=fail&count=99999999999"})
        EXPECT_EQ(post(target).substr(0, 4), "400 ") << target;
    // A GET with arming parameters succeeds as a plain read, and the weather request after it is
    // served normally.
    EXPECT_EQ(status("/_faults?mode=fail&count=3"), 200); // reading never arms
    EXPECT_EQ(status(wwoMilan), 200);
}

} // namespace

TEST_F(DevServerTest, PageViewsAreTakenEvenWhileFaultsAreArmed) {
    // With a count of one, a page view that used up the fault would let the later weather request
    // succeed.
    post("/_faults?mode=fail&count=1");
    const std::string hit = "/matomo.php?idsite=1&rec=1&apiv=1&action_name=%2FBvt%2FQMKonPlayStore";
    EXPECT_EQ(status(hit), 204);
    EXPECT_EQ(body(hit), "");
    // The fault is still there for the weather request it was armed for.
    EXPECT_EQ(status(std::string(ServiceRoutes::wwoPath) + "?q=Milan&key=k"), 500);
    EXPECT_NE(body("/_requests").find("GET " + hit + "\n"), std::string::npos);
}

TEST_F(DevServerTest, AControlPostWithoutALengthIsAnsweredAtOnce) {
    // Armed directly on the server object, so the raw request below is the only one that can clear
    // it.
    server->faults().arm(FaultMode::Fail, 3);
    // As curl -X POST sends it: no length, no body, and the connection left open.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(std::uint16_t(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    const std::string request = "POST /_faults/clear HTTP/1.1\r\nHost: h\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error; SIGPIPE would end the whole
    // test run.
    ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), ssize_t(request.size()));
    std::string reply;
    char buffer[1024];
    pollfd p{fd, POLLIN, 0};
    // Reads up to the blank line that ends the headers. If the server waited for a body, poll
    // would give up after ten seconds without data and the test would fail instead of hanging.
    while (reply.find("\r\n\r\n") == std::string::npos && poll(&p, 1, 10000) > 0) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // Zero means the server closed the connection and a negative value an error. Either way,
        // the checks below judge what has arrived.
        if (n <= 0)
            break;
        reply.append(buffer, std::size_t(n));
    }
    close(fd);
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
    // Shows that the request was carried out as well as answered: the three armed failures are
    // gone.
    EXPECT_EQ(server->faults().describe(), "mode=none remaining=0 held=0");
}
