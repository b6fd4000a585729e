// The server binary as its own process: the start-up line, a graceful stop, a kill -9 in the
// middle of a stream of writes, and bad command lines.
#include "MakerServer.h"
#include "TestSupport.h"
#include "WriteStream.h"

#include <httplib.h>

#include <QJsonArray>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

using namespace maker;
using maker::test::MakerServer;
using testsupport::ExitStatus;

namespace {

// Served in the document reply and later searched for in the log, where it must not appear.
const std::string owmKey = "0123456789abcdef0123456789abcdef";

class ServerProcessTest : public testing::Test {
protected:
    // Writes both ini files into one folder, since server.ini names document.ini by a relative
    // name. The rate limit is set to 0 so that the streams of writes are not held back by it.
    ServerProcessTest() {
        test::writeFile(dir.file("document.ini"),
                        "[document]\nwwolKeys=abcdefghijklmnopqrstuvwx\nowmKeys=" + owmKey +
                            "\nadPubs=a/1\nadInterst=a/2\ndocVer=1\n");
        test::writeFile(dir.file("server.ini"),
                        "[server]\nrequestsPerSecond=0\nthreads=4\n[params]\ndocVer=1\n"
                        "[files]\ndocument=document.ini\n"
                        "documentSuffix=abcdefghijklmnopqrstuvwxyz01\n");
    }

    // The database path is the same on each call, so a second server started with these arguments
    // opens what the first one left.
    std::vector<std::string> arguments() const {
        return {"--port", "0", "--db", dir.file("r.sqlite"), "--config", dir.file("server.ini")};
    }

    test::TempDir dir;
};

} // namespace

TEST_F(ServerProcessTest, KillNineDuringAStreamOfWritesLosesNoAcknowledgedReading) {
    {
        // The inner block ends the first server and its stream before another server opens the
        // same database file.
        MakerServer server(arguments());
        const int port = server.waitUntilListening();
        ASSERT_GT(port, 0) << server.standardError();
        test::WriteStream stream;
        stream.start(port);
        // Lets 300 writes through first, so the kill lands in the middle of a running stream and
        // not before it.
        stream.waitFor(300);
        server.signal(SIGKILL);
        // Joined before the acknowledged ids are read, so the set is complete and no longer
        // changes.
        stream.join();
        // Expects death by the signal itself. A server that had crashed or exited earlier would
        // give a different status.
        EXPECT_EQ(server.wait(), ExitStatus::signalled(SIGKILL));
        ASSERT_GE(stream.count(), 300);
        // At most the writes in flight at the kill may be stored without an acknowledgement.
        test::expectAllStored(dir.file("r.sqlite"), stream.acknowledged(), 2);
    }
    // The database left by the killed server opens again and serves.
    MakerServer again(arguments());
    const int port = again.waitUntilListening();
    ASSERT_GT(port, 0) << again.standardError();
    httplib::Client client("127.0.0.1", port);
    const auto read = client.Post("/tovrinLab/plemyRead.php", "metodo=read&rn=30",
                                  "application/x-www-form-urlencoded");
    ASSERT_TRUE(read);
    // The read asks for 30 rows and at least 300 were stored, so a full list must come back.
    EXPECT_EQ(test::myJson(read->body)["righe"].toArray().size(), 30);
}

TEST_F(ServerProcessTest, StopsGracefullyOnSigtermAndLogsNoIdsOrKeys) {
    MakerServer server(arguments());
    const int port = server.waitUntilListening();
    ASSERT_GT(port, 0) << server.standardError();
    httplib::Client client("127.0.0.1", port);
    // The path ends in the documentSuffix from server.ini; the two must be changed together.
    const auto document = client.Post("/tovrinLab/read_documentabcdefghijklmnopqrstuvwxyz01.php",
                                      "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(document);
    // Shows that the key really was sent out. Without this, its absence from the log below would
    // prove nothing.
    ASSERT_NE(document->body.find(owmKey), std::string::npos);

    test::WriteStream stream;
    stream.start(port);
    stream.waitFor(100);
    server.signal(SIGTERM);
    stream.join();
    // SIGTERM must lead to an ordinary exit with status 0 even though writes are still arriving.
    EXPECT_EQ(server.wait(), ExitStatus::exited(0));
    test::expectAllStored(dir.file("r.sqlite"), stream.acknowledged(), 2);

    const std::string log = server.standardError();
    // The first two searches show that requests were logged by route and status. Only then do the
    // searches for ids, the key and the secret path suffix, which must find nothing, mean
    // something.
    EXPECT_NE(log.find(" write 200 "), std::string::npos) << log.substr(0, 500);
    EXPECT_NE(log.find(" document 200 "), std::string::npos);
    EXPECT_EQ(log.find("uid"), std::string::npos);
    EXPECT_EQ(log.find(owmKey), std::string::npos);
    EXPECT_EQ(log.find("abcdefghijklmnopqrstuvwxyz01"), std::string::npos);
    EXPECT_NE(log.find("stopped"), std::string::npos);
}

TEST_F(ServerProcessTest, RefusesBadCommandLinesAndSettingsWithExitStatusTwo) {
    test::writeFile(dir.file("bad.ini"), "[params]\nshowAllADMob=yes\n");
    // In order: a port that is no number, one above 65535, an option without its value, an unknown
    // option, a missing settings file and a file with an invalid value.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--port", "http"},
                                               {"--port", "70000"},
                                               {"--port"},
                                               {"--bogus"},
                                               {"--config", dir.file("missing.ini")},
                                               {"--config", dir.file("bad.ini")}}) {
        MakerServer server(args);
        // Zero means that the server never reported a port, so it gave up before serving.
        EXPECT_EQ(server.waitUntilListening(), 0);
        EXPECT_EQ(server.wait(), ExitStatus::exited(2)) << args.front();
        EXPECT_FALSE(server.standardError().empty()) << args.front();
    }
}
