// Several servers on one PostgreSQL database, as behind a balancer: what one stores the others
// serve at once, a killed server loses nothing it acknowledged while the others go on, and a
// database that goes away and comes back costs 503s, not a restart.
#include "HttpFrontend.h"
#include "MakerServer.h"
#include "TestDatabase.h"
#include "WriteStream.h"

#include <httplib.h>

#include <QJsonArray>
#include <atomic>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <pqxx/pqxx>
#include <thread>

using namespace maker;
using maker::test::Engine;
using maker::test::MakerServer;
using maker::test::TestDatabase;
using testsupport::ExitStatus;

namespace {

// A server in this process, on a loopback port, with the read cache on.
class Instance {
public:
    // Opens the store, binds a free port and returns only once the server is running, so a case
    // can send requests straight away. Failure to open is reported with EXPECT because
    // GoogleTest's ASSERT macros cannot be used in a constructor.
    explicit Instance(const std::string& database, int loops = 2) {
        settings.requestsPerSecond = 0;
        settings.logRequests = false;
        settings.threads = loops;
        auto opened = ReadingStore::open(database, 2);
        EXPECT_TRUE(opened.store) << opened.error;
        store = std::move(opened.store);
        routes = std::make_unique<Routes>(settings, *store);
        frontend = std::make_unique<HttpFrontend>(*routes, settings);
        port = frontend->bind("127.0.0.1", 0);
        server = std::thread([this] { frontend->run(); });
        while (!frontend->isRunning())
            std::this_thread::yield();
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
    }
    // The thread must be joined before its member is destroyed, or the program would terminate.
    // stop comes first because join waits for run to return.
    ~Instance() {
        frontend->stop();
        server.join();
    }

    // Returns the reply body, or "no answer" when the connection failed, so that a comparison with
    // "status=ok" fails with a readable message.
    std::string write(const std::string& uuid, const std::string& location) {
        const auto result =
            client->Post("/tovrinLab/plemyWrite.php", test::writeBody(uuid, location),
                         "application/x-www-form-urlencoded");
        return result ? result->body : "no answer";
    }
    QJsonArray read() {
        const auto result = client->Post("/tovrinLab/plemyRead.php", "metodo=read&rn=30",
                                         "application/x-www-form-urlencoded");
        return result ? test::myJson(result->body)["righe"].toArray() : QJsonArray();
    }

    // Destruction runs from the bottom up: the client goes first, then the front end, the routes
    // and the store.
    Settings settings;
    std::unique_ptr<ReadingStore> store;
    std::unique_ptr<Routes> routes;
    std::unique_ptr<HttpFrontend> frontend;
    std::thread server;
    std::unique_ptr<httplib::Client> client;
    int port = 0;
};

// Writes the settings file on each call, with the same content, so two servers can share one
// folder. Port 0 gives each its own port, while the database name is common to them.
std::vector<std::string> serverArguments(const test::TempDir& dir, const std::string& database) {
    test::writeFile(dir.file("server.ini"), "[server]\nrequestsPerSecond=0\nthreads=2\n");
    return {"--port", "0", "--db", database, "--config", dir.file("server.ini")};
}

} // namespace

TEST(SeveralServers, AWriteOnOneIsReadBackOnTheOtherAtOnce) {
    TestDatabase database(Engine::Postgres);
    Instance a(database.name());
    Instance b(database.name());
    for (int i = 0; i < 20; ++i) {
        // The roles swap on each round: b writes and a reads when i is 0, and the reverse when i
        // is 1. Both directions are thus tested.
        Instance& writer = i % 2 ? a : b;
        Instance& reader = i % 2 ? b : a;
        reader.read(); // the reader's cache holds the list before the write
        const std::string city = "City " + std::to_string(i);
        ASSERT_EQ(writer.write("uid" + std::to_string(i) + ".1", city), "status=ok");
        const QJsonArray rows = reader.read();
        // Round i has stored i + 1 readings. The 20 rounds stay below the 30 rows a read asks for,
        // so the list is not cut off.
        ASSERT_EQ(rows.size(), i + 1);
        EXPECT_EQ(rows[0].toObject()["location"].toString().toStdString(), city) << i;
    }
}

TEST(SeveralServers, KillNineOfOneLosesNoAcknowledgedReadingAndTheOtherGoesOn) {
    TestDatabase database(Engine::Postgres);
    test::TempDir dir;
    MakerServer a(serverArguments(dir, database.name()));
    MakerServer b(serverArguments(dir, database.name()));
    const int portA = a.waitUntilListening();
    const int portB = b.waitUntilListening();
    ASSERT_GT(portA, 0) << a.standardError();
    ASSERT_GT(portB, 0) << b.standardError();

    test::WriteStream toA, toB;
    toA.start(portA, 2, 1);
    toB.start(portB, 2, 2);
    toA.waitFor(300);
    a.signal(SIGKILL);
    toA.join();
    EXPECT_EQ(a.wait(), ExitStatus::signalled(SIGKILL));
    // Counted after the first server is dead. The 300 further writes must therefore have been
    // served by the second one on its own.
    const int beforeKill = toB.count();
    toB.waitFor(beforeKill + 300);
    // Checks the count itself, so a wait that ended without reaching the number is noticed.
    EXPECT_GE(toB.count(), beforeKill + 300) << "the other server stopped serving";
    b.signal(SIGTERM);
    toB.join();
    EXPECT_EQ(b.wait(), ExitStatus::exited(0));

    // Both streams went to one database, so the ids acknowledged by either server must be found
    // there together.
    std::set<std::string> acknowledged = toA.acknowledged();
    acknowledged.merge(toB.acknowledged());
    // The writes in flight on the killed server may be stored unacknowledged.
    test::expectAllStored(database.name(), acknowledged, 2);
}

TEST(SeveralServers, ADatabaseRestartedUnderLoadGives503sAndThenServesAgain) {
    TestDatabase database(Engine::Postgres);
    // The case stops and starts the database itself, so it needs a cluster under its own control.
    ASSERT_TRUE(database.cluster());
    test::TempDir dir;
    MakerServer server(serverArguments(dir, database.name()));
    const int port = server.waitUntilListening();
    ASSERT_GT(port, 0) << server.standardError();

    // Reads and writes, one after the other, counting the answers by status.
    std::mutex mutex;
    // Written by the load thread under the mutex. The main thread looks at it and at the
    // acknowledged ids only after joining that thread.
    std::map<int, int> statuses;
    std::set<std::string> acknowledged;
    std::atomic<bool> stop = false;
    // Atomic because the main thread polls them while the load runs. Every answer other than 200
    // counts as refused, a missing one included.
    std::atomic<int> served = 0, refused = 0;
    std::thread load([&] {
        httplib::Client client("127.0.0.1", port);
        // A request that hangs for ten seconds comes back without a result and is counted as -1,
        // which the check of the statuses below rejects.
        client.set_read_timeout(10, 0);
        // Even rounds write and odd rounds read: round 0 stores uid7.0, round 1 reads, round 2
        // stores uid7.2. Only writes answered with 200 are remembered as acknowledged.
        for (int i = 0; !stop; ++i) {
            const std::string uuid = "uid7." + std::to_string(i);
            const bool writing = i % 2 == 0;
            const auto result = writing
                                    ? client.Post("/tovrinLab/plemyWrite.php",
                                                  test::writeBody(uuid, "City " + uuid),
                                                  "application/x-www-form-urlencoded")
                                    : client.Post("/tovrinLab/plemyRead.php", "metodo=read&rn=30",
                                                  "application/x-www-form-urlencoded");
            const int status = result ? result->status : -1;
            std::lock_guard lock(mutex);
            ++statuses[status];
            if (status == 200 && writing)
                acknowledged.insert(uuid);
            (status == 200 ? served : refused)++;
        }
    });
    // Polls until the counter reaches n or a minute has passed. A server that never gets there
    // makes the case fail instead of hanging.
    auto waitUntil = [](const std::atomic<int>& counter, int n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (counter < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return counter >= n;
    };

    EXPECT_TRUE(waitUntil(served, 200));
    ASSERT_TRUE(database.cluster()->stop());
    EXPECT_TRUE(waitUntil(refused, 20));
    ASSERT_TRUE(database.cluster()->start());
    // Taken after the database is up again, so the 200 further answers show lasting recovery and
    // not successes from before the stop.
    const int beforeRestart = served;
    EXPECT_TRUE(waitUntil(served, beforeRestart + 200)) << "no recovery";
    stop = true;
    load.join();

    // A wait of zero milliseconds only asks for the state: the server process must have lived
    // through the outage.
    EXPECT_EQ(server.wait(std::chrono::milliseconds(0)), ExitStatus::stillRunning());
    // Every answer was a reply or a 503: no time-outs, no other errors.
    for (const auto& [status, count] : statuses)
        EXPECT_TRUE(status == 200 || status == 503) << count << " answers with " << status;
    EXPECT_NE(server.standardError().find("the database answers again"), std::string::npos);
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(), ExitStatus::exited(0));
    // The load sends one request at a time, so at most one write can have been stored without its
    // acknowledgement.
    test::expectAllStored(database.name(), acknowledged, 1);
}

// A read that waits on the database waits on a reader thread, not on the event loop: the
// loop's other requests are answered meanwhile.
TEST(SeveralServers, AReadWaitingOnTheDatabaseHoldsUpNoOtherRequest) {
    TestDatabase database(Engine::Postgres);
    // One event loop only. With a second one, the other request could be answered there even if
    // the read blocked its own loop.
    Instance server(database.name(), 1);
    ASSERT_EQ(server.write("uid1.1", "Milan"), "status=ok");

    pqxx::connection locker(database.name());
    pqxx::work lock(locker);
    // ACCESS EXCLUSIVE conflicts even with a plain SELECT, so a read of this table waits until the
    // transaction ends.
    lock.exec("LOCK TABLE readings IN ACCESS EXCLUSIVE MODE");
    std::atomic<int> readStatus = 0;
    // The read blocks until the lock is released, so it runs on its own thread. readStatus stays 0
    // for as long as it has no answer.
    std::thread read([&] {
        httplib::Client client("127.0.0.1", server.port);
        const auto result = client.Post("/tovrinLab/plemyRead.php", "metodo=read&rn=30",
                                        "application/x-www-form-urlencoded");
        readStatus = result ? result->status : -1;
    });
    // Once the read waits for the lock, the one loop is asked for something else.
    pqxx::connection watcher(database.name());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // An entry in pg_locks that is not granted means that the read has reached the database and is
    // waiting. A request sent earlier could be answered before the read blocked anything. The
    // deadline ends the loop if that never happens.
    while (pqxx::nontransaction(watcher)
                   .exec("SELECT count(*) FROM pg_locks WHERE NOT granted")[0][0]
                   .as<int>() == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    httplib::Client other("127.0.0.1", server.port);
    // Three seconds is enough for a free loop; a blocked one gives no result, which shows below as
    // -1.
    other.set_read_timeout(3, 0);
    // Without an appid this path answers 404, and that is as good as any reply here: only its
    // arrival matters.
    const auto banner = other.Get("/mobileapp/banner/banner.php");
    EXPECT_EQ(banner ? banner->status : -1, 404) << "the other request waited for the read";
    // Still 0, so the read was waiting for the whole time in which the other request was answered.
    EXPECT_EQ(readStatus, 0) << "the read ended before the lock did";
    // Ending the transaction releases the lock. It must come before the join, because the read
    // cannot finish while the table is locked.
    lock.abort();
    read.join();
    EXPECT_EQ(readStatus, 200);
}
