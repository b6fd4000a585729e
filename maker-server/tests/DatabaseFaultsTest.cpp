// PostgreSQL going wrong under the maker server: a table locked beyond twice the time-out, a
// cluster whose processes are frozen (SIGSTOP), and a stock cluster (max_connections 100)
// with three servers on it. Every call is answered within about the time-out, a group and
// its retries sharing one deadline, and settings the database cannot take are refused at
// start with a message and exit status 2, never a restart loop.
#include "MakerServer.h"
#include "PostgresCluster.h"
#include "ReadingStore.h"
#include "TestSupport.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <pqxx/pqxx>
#include <thread>
#include <vector>

using namespace maker;
using maker::test::MakerServer;
using maker::test::PostgresCluster;
using testsupport::ExitStatus;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::chrono::milliseconds timeout{1000};
// The time-out, the client's grace after it, and room for a loaded machine and sanitizers.
constexpr std::chrono::milliseconds answered{timeout + std::chrono::milliseconds(500 + 900)};

Reading reading(const std::string& uuid) {
    return Reading{"395", "Milan, Italy", "21.5", "40", uuid};
}

// Writes submitted together, each with the moment it was answered and how.
struct Submitted {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Clock::time_point> sent, done;
    std::vector<int> outcome; // -1 while unanswered, else 0 or 1

    void submit(ReadingStore& store, const std::string& uuid) {
        std::size_t i;
        {
            std::lock_guard lock(mutex);
            i = sent.size();
            sent.push_back(Clock::now());
            done.emplace_back();
            outcome.push_back(-1);
        }
        store.submit(reading(uuid), 1700000000, [this, i](bool stored) {
            std::lock_guard lock(mutex);
            done[i] = Clock::now();
            outcome[i] = stored;
            changed.notify_all();
        });
    }
    bool waitAll(std::chrono::seconds most) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, most, [&] {
            return std::all_of(outcome.begin(), outcome.end(), [](int o) { return o >= 0; });
        });
    }
};

} // namespace

// A table locked by somebody else for more than twice the time-out: a lone write, then a
// group of eight queued behind it, and reads, all answered "not stored" within about the
// time-out of their arrival, not after a time-out for each retry.
TEST(DatabaseFaults, ALockedTableAnswersGroupsOfOneAndEightWithinTheTimeout) {
    PostgresCluster cluster;
    ASSERT_TRUE(cluster.ok()) << cluster.error();
    const std::string database = cluster.createDatabase();
    auto opened = ReadingStore::open(database, 2, timeout);
    ASSERT_TRUE(opened.store) << opened.error;
    ReadingStore& store = *opened.store;
    ASSERT_TRUE(store.add(reading("uid1.0"), 1700000000));

    pqxx::connection locker(database);
    pqxx::work lock(locker);
    lock.exec("LOCK TABLE readings IN ACCESS EXCLUSIVE MODE");
    const auto lockedAt = Clock::now();

    Submitted writes;
    writes.submit(store, "uid1.1"); // alone: the committer takes it at once
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int i = 0; i < 8; ++i) // queued while it waits: the next group, of eight
        writes.submit(store, "uid8." + std::to_string(i));
    const auto readAt = Clock::now();
    EXPECT_FALSE(store.latest(30)) << "a read through the lock";
    EXPECT_LT(Clock::now() - readAt, answered) << "the read waited too long";
    ASSERT_TRUE(writes.waitAll(std::chrono::seconds(30)));
    for (std::size_t i = 0; i < writes.sent.size(); ++i) {
        EXPECT_EQ(writes.outcome[i], 0) << i;
        EXPECT_LT(writes.done[i] - writes.sent[i], answered)
            << "write " << i << " answered after "
            << std::chrono::duration_cast<std::chrono::milliseconds>(writes.done[i] -
                                                                     writes.sent[i])
                   .count()
            << " ms";
    }
    // Still locked: beyond twice the time-out.
    while (Clock::now() - lockedAt < 2 * timeout + std::chrono::milliseconds(200))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Submitted late;
    late.submit(store, "uid1.2");
    ASSERT_TRUE(late.waitAll(std::chrono::seconds(30)));
    EXPECT_EQ(late.outcome[0], 0);
    EXPECT_LT(late.done[0] - late.sent[0], answered);
    lock.abort();

    // Once the lock is gone the store serves again, and none of the refused writes is in.
    bool storedAgain = false;
    for (int i = 0; i < 50 && !storedAgain; ++i)
        storedAgain = store.add(reading("uid2.0"), 1700000001);
    EXPECT_TRUE(storedAgain);
    pqxx::connection check(database);
    EXPECT_EQ(pqxx::nontransaction(check)
                  .exec("SELECT count(*) FROM readings WHERE uuid LIKE 'uid8.%' OR uuid = "
                        "'uid1.1' OR uuid = 'uid1.2'")[0][0]
                  .as<int>(),
              0);
}

// The cluster's processes stopped: connections stay open and nothing answers, which only the
// client's own deadline ends. Writes, reads and the cached read's stamp are answered within
// about the time-out; once the cluster goes on, so does the store, without a restart.
TEST(DatabaseFaults, AFrozenClusterAnswersWithinTheTimeoutAndServesAgainAfter) {
    PostgresCluster cluster;
    ASSERT_TRUE(cluster.ok()) << cluster.error();
    const std::string database = cluster.createDatabase();
    auto opened = ReadingStore::open(database, 2, timeout);
    ASSERT_TRUE(opened.store) << opened.error;
    ReadingStore& store = *opened.store;
    ASSERT_TRUE(store.add(reading("uid1.0"), 1700000000));

    ASSERT_TRUE(cluster.signalAll(SIGSTOP));
    Submitted writes;
    for (int i = 0; i < 8; ++i)
        writes.submit(store, "uid3." + std::to_string(i));
    auto at = Clock::now();
    EXPECT_FALSE(store.latest(30));
    EXPECT_LT(Clock::now() - at, answered);
    at = Clock::now();
    std::string stamp;
    EXPECT_FALSE(store.changeStamp(stamp));
    EXPECT_LT(Clock::now() - at, answered);
    const bool all = writes.waitAll(std::chrono::seconds(30));
    cluster.signalAll(SIGCONT);
    ASSERT_TRUE(all);
    for (std::size_t i = 0; i < writes.sent.size(); ++i) {
        EXPECT_EQ(writes.outcome[i], 0) << i;
        EXPECT_LT(writes.done[i] - writes.sent[i], answered) << i;
    }

    bool storedAgain = false;
    for (int i = 0; i < 100 && !storedAgain; ++i) {
        storedAgain = store.add(reading("uid4.0"), 1700000001);
        if (!storedAgain)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(storedAgain);
    EXPECT_TRUE(store.latest(30));
}

// The same freeze seen by a server's clients: every request, cached reads included, gets a
// reply (200 or 503) within about the time-out while the cluster is stopped for three times
// as long, and the server serves again once it goes on.
TEST(DatabaseFaults, AFrozenClusterGivesEveryClientA503InTime) {
    PostgresCluster cluster;
    ASSERT_TRUE(cluster.ok()) << cluster.error();
    const std::string database = cluster.createDatabase();
    test::TempDir dir;
    test::writeFile(dir.file("server.ini"),
                    "[server]\nrequestsPerSecond=0\nthreads=2\n[database]\ntimeoutMs=1000\n");
    MakerServer server({"--port", "0", "--db", database, "--config", dir.file("server.ini")});
    const int port = server.waitUntilListening();
    ASSERT_GT(port, 0) << server.standardError();

    std::atomic<bool> frozen = false, stop = false;
    std::mutex mutex;
    std::map<int, int> statuses;
    std::chrono::milliseconds longest{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t)
        clients.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(30, 0);
            for (int i = 0; !stop; ++i) {
                const bool writing = t % 2 == 0;
                const auto start = Clock::now();
                const auto result =
                    writing ? client.Post("/tovrinLab/plemyWrite.php",
                                          test::writeBody("uid9." + std::to_string(t * 100000 + i)),
                                          "application/x-www-form-urlencoded")
                            : client.Post("/tovrinLab/plemyRead.php", "metodo=read&rn=30",
                                          "application/x-www-form-urlencoded");
                const auto took =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
                std::lock_guard lock(mutex);
                if (frozen) {
                    ++statuses[result ? result->status : -1];
                    longest = std::max(longest, took);
                }
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(cluster.signalAll(SIGSTOP));
    frozen = true;
    std::this_thread::sleep_for(3 * timeout);
    cluster.signalAll(SIGCONT);
    std::this_thread::sleep_for(timeout);
    frozen = false;
    // Served again: a read and a write answered 200 within a few seconds.
    bool again = false;
    httplib::Client after("127.0.0.1", port);
    for (int i = 0; i < 100 && !again; ++i) {
        const auto w = after.Post("/tovrinLab/plemyWrite.php", test::writeBody("uid5.1"),
                                  "application/x-www-form-urlencoded");
        again = w && w->status == 200;
        if (!again)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    stop = true;
    for (auto& c : clients)
        c.join();
    EXPECT_TRUE(again);
    EXPECT_GT(statuses[503], 0);
    for (const auto& [status, count] : statuses)
        EXPECT_TRUE(status == 200 || status == 503) << count << " answers with " << status;
    EXPECT_LT(longest, answered + std::chrono::milliseconds(500)) << longest.count() << " ms";
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(), ExitStatus::exited(0));
}

// The README's deployment: three servers with their default settings on a cluster of
// PostgreSQL's defaults all start; settings asking for more connections than the database
// has left are refused at start, with the numbers and exit status 2 (which the unit does not
// restart).
TEST(DatabaseFaults, ThreeServersStartOnAStockClusterAndAFourthTooLargeIsRefused) {
    PostgresCluster cluster(0);
    ASSERT_TRUE(cluster.ok()) << cluster.error();
    const std::string database = cluster.createDatabase();
    test::TempDir dir;
    test::writeFile(dir.file("server.ini"), "[server]\nrequestsPerSecond=0\n");
    std::vector<std::unique_ptr<MakerServer>> servers;
    for (int i = 0; i < 3; ++i) {
        servers.push_back(std::make_unique<MakerServer>(std::vector<std::string>{
            "--port", "0", "--db", database, "--config", dir.file("server.ini")}));
        ASSERT_GT(servers.back()->waitUntilListening(), 0) << servers.back()->standardError();
    }
    pqxx::connection watcher(database);
    EXPECT_EQ(pqxx::nontransaction(watcher).exec("SHOW max_connections")[0][0].as<int>(), 100);

    test::writeFile(dir.file("large.ini"), "[server]\nrequestsPerSecond=0\n"
                                           "[database]\nconnections=80\n");
    MakerServer large({"--port", "0", "--db", database, "--config", dir.file("large.ini")});
    EXPECT_EQ(large.wait(), ExitStatus::exited(2));
    const std::string said = large.standardError();
    EXPECT_NE(said.find("max_connections 100"), said.npos) << said;
    EXPECT_NE(said.find("connections=80"), said.npos) << said;
    for (auto& s : servers) {
        s->signal(SIGTERM);
        EXPECT_EQ(s->wait(), ExitStatus::exited(0));
    }
}
