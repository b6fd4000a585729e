// The server binary as its own process: the start-up line, a graceful stop, a kill -9 in the
// middle of a stream of writes, and bad command lines.
#include "ChildProcess.h"
#include "TestSupport.h"

#include <httplib.h>

#include <QJsonArray>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <thread>
#include <utility>
#include <vector>

using namespace maker;
using testsupport::ChildProcess;
using testsupport::ExitStatus;

namespace {

struct MakerServer : ChildProcess {
    explicit MakerServer(std::vector<std::string> arguments)
        : ChildProcess(MAKER_SERVER_BINARY, std::move(arguments)) {}
};

const std::string owmKey = "0123456789abcdef0123456789abcdef";

class ServerProcessTest : public testing::Test {
protected:
    ServerProcessTest() {
        test::writeFile(dir.file("document.ini"),
                        "[document]\nwwolKeys=abcdefghijklmnopqrstuvwx\nowmKeys=" + owmKey +
                            "\nadPubs=a/1\nadInterst=a/2\ndocVer=1\n");
        test::writeFile(dir.file("server.ini"),
                        "[server]\nrequestsPerSecond=0\nthreads=4\n[params]\ndocVer=1\n"
                        "[files]\ndocument=document.ini\n"
                        "documentSuffix=abcdefghijklmnopqrstuvwxyz01\n");
    }

    std::vector<std::string> arguments() const {
        return {"--port", "0", "--db", dir.file("r.sqlite"), "--config", dir.file("server.ini")};
    }

    // Writes from two clients until stopped or refused; returns the uuids that were
    // acknowledged. `acknowledged` lets the caller wait until enough have gone through.
    struct Stream {
        std::mutex mutex;
        std::set<std::string> acknowledged;
        std::atomic<int> count = 0;
        std::vector<std::thread> writers;

        void start(int port) {
            for (int w = 0; w < 2; ++w) {
                writers.emplace_back([this, port, w] {
                    httplib::Client client("127.0.0.1", port);
                    client.set_read_timeout(5, 0);
                    for (int i = 0; i < 20000; ++i) {
                        const std::string uuid =
                            "uid" + std::to_string(w + 1) + "000." + std::to_string(i);
                        auto result = client.Post("/tovrinLab/plemyWrite.php",
                                                  test::writeBody(uuid, "City " + uuid),
                                                  "application/x-www-form-urlencoded");
                        if (!result || result->status != 200 || result->body != "status=ok")
                            return; // the server is gone
                        std::lock_guard lock(mutex);
                        acknowledged.insert(uuid);
                        ++count;
                    }
                });
            }
        }
        void waitFor(int n) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (count < n && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        void join() {
            for (auto& writer : writers)
                writer.join();
        }
    };

    // Every acknowledged reading, read straight from the database file.
    void expectAllStored(const std::set<std::string>& acknowledged) {
        sqlite3* db = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(dir.file("r.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT uuid, location FROM readings", -1, &statement, nullptr);
        std::set<std::string> stored;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const std::string uuid =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                      "City " + uuid);
            stored.insert(uuid);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        std::size_t missing = 0;
        for (const auto& uuid : acknowledged)
            missing += stored.count(uuid) == 0;
        EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged";
        // At most the writes in flight at the stop may be stored without an acknowledgement.
        EXPECT_LE(stored.size(), acknowledged.size() + 2);
    }

    test::TempDir dir;
};

} // namespace

TEST_F(ServerProcessTest, KillNineDuringAStreamOfWritesLosesNoAcknowledgedReading) {
    {
        MakerServer server(arguments());
        const int port = server.waitUntilListening();
        ASSERT_GT(port, 0) << server.standardError();
        Stream stream;
        stream.start(port);
        stream.waitFor(300);
        server.signal(SIGKILL);
        stream.join();
        EXPECT_EQ(server.wait(), ExitStatus::signalled(SIGKILL));
        ASSERT_GE(stream.acknowledged.size(), 300u);
        expectAllStored(stream.acknowledged);
    }
    // The database left by the killed server opens again and serves.
    MakerServer again(arguments());
    const int port = again.waitUntilListening();
    ASSERT_GT(port, 0) << again.standardError();
    httplib::Client client("127.0.0.1", port);
    const auto read = client.Post("/tovrinLab/plemyRead.php", "metodo=read&rn=30",
                                  "application/x-www-form-urlencoded");
    ASSERT_TRUE(read);
    EXPECT_EQ(test::myJson(read->body)["righe"].toArray().size(), 30);
}

TEST_F(ServerProcessTest, StopsGracefullyOnSigtermAndLogsNoIdsOrKeys) {
    MakerServer server(arguments());
    const int port = server.waitUntilListening();
    ASSERT_GT(port, 0) << server.standardError();
    httplib::Client client("127.0.0.1", port);
    const auto document = client.Post("/tovrinLab/read_documentabcdefghijklmnopqrstuvwxyz01.php",
                                      "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(document);
    ASSERT_NE(document->body.find(owmKey), std::string::npos);

    Stream stream;
    stream.start(port);
    stream.waitFor(100);
    server.signal(SIGTERM);
    stream.join();
    EXPECT_EQ(server.wait(), ExitStatus::exited(0));
    expectAllStored(stream.acknowledged);

    const std::string log = server.standardError();
    EXPECT_NE(log.find(" write 200 "), std::string::npos) << log.substr(0, 500);
    EXPECT_NE(log.find(" document 200 "), std::string::npos);
    EXPECT_EQ(log.find("uid"), std::string::npos);
    EXPECT_EQ(log.find(owmKey), std::string::npos);
    EXPECT_EQ(log.find("abcdefghijklmnopqrstuvwxyz01"), std::string::npos);
    EXPECT_NE(log.find("stopped"), std::string::npos);
}

TEST_F(ServerProcessTest, RefusesBadCommandLinesAndSettingsWithExitStatusTwo) {
    test::writeFile(dir.file("bad.ini"), "[params]\nshowAllADMob=yes\n");
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--port", "http"},
                                               {"--port", "70000"},
                                               {"--port"},
                                               {"--bogus"},
                                               {"--config", dir.file("missing.ini")},
                                               {"--config", dir.file("bad.ini")}}) {
        MakerServer server(args);
        EXPECT_EQ(server.waitUntilListening(), 0);
        EXPECT_EQ(server.wait(), ExitStatus::exited(2)) << args.front();
        EXPECT_FALSE(server.standardError().empty()) << args.front();
    }
}
