// The store on both engines: the list's order, texts kept as they were sent, writes committed
// in groups, copies between engines; then what each engine refuses, and the schemas each
// brings up to date.
#include "ReadingStore.h"
#include "TestDatabase.h"

#include <pqxx/pqxx>

#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>
#include <thread>

using maker::Reading;
using maker::ReadingStore;
using maker::test::Engine;
using maker::test::TempDir;
using maker::test::TestDatabase;

namespace {

Reading reading(const std::string& uuid, const std::string& location, const std::string& t = "20") {
    return Reading{"113", location, t, "50", uuid};
}

std::vector<std::string> locations(ReadingStore& store, int count) {
    std::vector<std::string> out;
    const auto rows = store.latest(count);
    for (const auto& row : *rows)
        out.push_back(row.location);
    return out;
}

class EachEngine : public testing::TestWithParam<Engine> {
protected:
    std::unique_ptr<ReadingStore> open() {
        auto opened = ReadingStore::open(database.name());
        EXPECT_TRUE(opened.store) << opened.error;
        return std::move(opened.store);
    }

    TestDatabase database{GetParam()};
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, EachEngine, testing::Values(Engine::Sqlite, Engine::Postgres),
                         maker::test::engineName);

TEST_P(EachEngine, ListsTheNewestReadingOfEachInstallationNewestFirst) {
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->add(reading("uid1.1", "Milan"), 1000));
    ASSERT_TRUE(store->add(reading("uid2.2", "Rome"), 1000)); // same second: order still kept
    ASSERT_TRUE(store->add(reading("uid3.3", "Turin"), 1001));
    ASSERT_TRUE(store->add(reading("uid1.1", "Genoa", "--"), 1002)); // uid1 moved on

    EXPECT_EQ(locations(*store, 30), (std::vector<std::string>{"Genoa", "Turin", "Rome"}));
    EXPECT_EQ(locations(*store, 2), (std::vector<std::string>{"Genoa", "Turin"}));
    EXPECT_TRUE(store->latest(0)->empty());
    const auto newest = store->latest(1)->front();
    EXPECT_EQ(newest.temperature, "--");
    EXPECT_EQ(newest.ts, 1002);
}

TEST_P(EachEngine, StoresSqlMetacharactersAsPlainTextAndKeepsThemAcrossAReopen) {
    const std::string hostile =
        "x'); DROP TABLE readings; -- \" ; % _ \\ $1 {NULL,\"} \u0645\u0631";
    {
        auto store = open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->add(reading("uid1.1", "Milan"), 1));
        ASSERT_TRUE(store->add(reading("uid2.2", hostile), 2));
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(locations(*store, 30), (std::vector<std::string>{hostile, "Milan"}));
}

TEST_P(EachEngine, WritersCommittingInGroupsAllGetTheirReadingStored) {
    auto store = open();
    ASSERT_TRUE(store);
    std::atomic<int> stored = 0;
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < 100; ++i)
                stored += store->add(reading("uid" + std::to_string(w) + "." + std::to_string(i),
                                             "City " + std::to_string(w)),
                                     i);
        });
    }
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ(stored, 800);
    std::set<std::string> uuids;
    ASSERT_TRUE(store->visitAll([&](const Reading& r, std::int64_t) { uuids.insert(r.uuid); }));
    EXPECT_EQ(uuids.size(), 800u);
}

// Readings move between the engines whole, in their order; a store that holds readings
// already takes none.
TEST_P(EachEngine, ImportsEveryReadingOfTheOtherEngineInItsOrder) {
    const Engine other = GetParam() == Engine::Sqlite ? Engine::Postgres : Engine::Sqlite;
    TestDatabase from(other);
    {
        auto source = ReadingStore::open(from.name()).store;
        ASSERT_TRUE(source);
        ASSERT_TRUE(source->add(reading("uid1.1", "Milan"), 100));
        ASSERT_TRUE(source->add(reading("uid2.2", "Rome", "--"), 101));
        ASSERT_TRUE(source->add(reading("uid1.1", "Genoa"), 102));
    }
    auto source = ReadingStore::open(from.name()).store;
    auto store = open();
    ASSERT_TRUE(store && source);
    EXPECT_EQ(store->importFrom(*source), "");
    EXPECT_EQ(locations(*store, 30), (std::vector<std::string>{"Genoa", "Rome"}));
    EXPECT_EQ(store->latest(30)->back().temperature, "--");
    EXPECT_EQ(store->latest(30)->back().ts, 101);
    // New writes go on top of the copied ones.
    ASSERT_TRUE(store->add(reading("uid2.2", "Turin"), 200));
    EXPECT_EQ(locations(*store, 30), (std::vector<std::string>{"Turin", "Genoa"}));

    EXPECT_EQ(store->importFrom(*source), "the database already holds readings");
    EXPECT_EQ(locations(*store, 30), (std::vector<std::string>{"Turin", "Genoa"}));
}

TEST(SqliteStore, RefusesFilesItCannotUse) {
    TempDir dir;
    maker::test::writeFile(dir.file("junk.sqlite"), std::string(8192, 'x'));
    const auto junk = ReadingStore::open(dir.file("junk.sqlite"));
    EXPECT_FALSE(junk.store);
    EXPECT_FALSE(junk.error.empty());
    // A missing folder, and a database of a newer schema than this server knows.
    EXPECT_FALSE(ReadingStore::open(dir.file("no/such/folder/r.sqlite")).store);
    sqlite3* db = nullptr;
    sqlite3_open(dir.file("newer.sqlite").c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version=7", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const auto newer = ReadingStore::open(dir.file("newer.sqlite"));
    EXPECT_FALSE(newer.store);
    EXPECT_NE(newer.error.find("newer"), std::string::npos);
}

TEST(SqliteStore, MovesADatabaseOfTheFirstSchemaOverInItsOrder) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open(dir.file("r.sqlite").c_str(), &db);
    // The first schema, its rows inserted out of their order.
    ASSERT_EQ(sqlite3_exec(db, R"sql(
        CREATE TABLE readings (uuid TEXT PRIMARY KEY, conditions TEXT NOT NULL,
            location TEXT NOT NULL, temperature TEXT NOT NULL, humidity TEXT NOT NULL,
            ts INTEGER NOT NULL, seq INTEGER NOT NULL);
        CREATE INDEX readings_by_seq ON readings(seq);
        INSERT INTO readings VALUES ('uid1.1', '113', 'Rome', '20', '50', 100, 7);
        INSERT INTO readings VALUES ('uid2.2', '113', 'Milan', '21', '51', 101, 9);
        INSERT INTO readings VALUES ('uid3.3', '113', 'Turin', '--', '52', 102, 8);
        PRAGMA user_version=1;
    )sql",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    {
        auto store = ReadingStore::open(dir.file("r.sqlite")).store;
        ASSERT_TRUE(store);
        EXPECT_EQ(locations(*store, 30), (std::vector<std::string>{"Milan", "Turin", "Rome"}));
        const auto turin = store->latest(2)->back();
        EXPECT_EQ(turin.temperature, "--");
        EXPECT_EQ(turin.ts, 102);
        // New writes go on top, and an installation seen before moves there.
        ASSERT_TRUE(store->add(reading("uid4.4", "Genoa"), 200));
        ASSERT_TRUE(store->add(reading("uid1.1", "Naples"), 201));
        EXPECT_EQ(locations(*store, 30),
                  (std::vector<std::string>{"Naples", "Genoa", "Milan", "Turin"}));
    }
    sqlite3_open(dir.file("r.sqlite").c_str(), &db);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "SELECT version FROM schema_version", -1, &version, nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), 3);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

TEST(SqliteStore, GivesADatabaseOfTheSecondSchemaItsVersionTable) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open(dir.file("r.sqlite").c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, R"sql(
        CREATE TABLE readings (seq INTEGER PRIMARY KEY, uuid TEXT NOT NULL UNIQUE,
            conditions TEXT NOT NULL, location TEXT NOT NULL, temperature TEXT NOT NULL,
            humidity TEXT NOT NULL, ts INTEGER NOT NULL);
        INSERT INTO readings VALUES (4, 'uid1.1', '113', 'Rome', '20', '50', 100);
        INSERT INTO readings VALUES (9, 'uid2.2', '113', 'Milan', '21', '51', 101);
        PRAGMA user_version=2;
    )sql",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    for (int open = 0; open < 2; ++open) { // the second opening finds it done
        auto store = ReadingStore::open(dir.file("r.sqlite")).store;
        ASSERT_TRUE(store);
        EXPECT_EQ(locations(*store, 30), (std::vector<std::string>{"Milan", "Rome"}));
    }
    sqlite3_open(dir.file("r.sqlite").c_str(), &db);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*), max(version) FROM schema_version", -1, &version,
                       nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), 1);
    EXPECT_EQ(sqlite3_column_int(version, 1), 3);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

// Servers starting at the same moment on a new database: one creates the schema, the others
// wait for it and find it made.
TEST(PostgresStore, ServersStartingTogetherCreateTheSchemaOnce) {
    TestDatabase database(Engine::Postgres);
    std::atomic<int> opened = 0;
    std::vector<std::thread> servers;
    for (int i = 0; i < 4; ++i)
        servers.emplace_back([&] {
            const auto store = ReadingStore::open(database.name(), 2);
            EXPECT_TRUE(store.store) << store.error;
            opened += store.store != nullptr;
        });
    for (auto& server : servers)
        server.join();
    EXPECT_EQ(opened, 4);
    pqxx::connection connection(database.name());
    pqxx::nontransaction work(connection);
    EXPECT_EQ(work.exec("SELECT count(*) FROM schema_version")[0][0].as<int>(), 1);
    EXPECT_EQ(work.exec("SELECT version FROM schema_version")[0][0].as<int>(), 1);
}

TEST(PostgresStore, RefusesDatabasesItCannotUseAndNeverShowsThePassword) {
    TestDatabase database(Engine::Postgres);
    ASSERT_TRUE(database.cluster());
    // Another encoding could not hold every city's name.
    const auto latin = ReadingStore::open(database.cluster()->createDatabase("LATIN1"));
    EXPECT_FALSE(latin.store);
    EXPECT_NE(latin.error.find("UTF8"), std::string::npos) << latin.error;
    // A schema newer than this server's.
    {
        pqxx::connection connection(database.name());
        pqxx::nontransaction work(connection);
        work.exec("CREATE TABLE schema_version (version integer NOT NULL)");
        work.exec("INSERT INTO schema_version VALUES (7)");
    }
    const auto newer = ReadingStore::open(database.name());
    EXPECT_FALSE(newer.store);
    EXPECT_NE(newer.error.find("newer"), std::string::npos) << newer.error;
    // Nobody listening.
    const std::string nobody = "postgresql://maker:s3cret@127.0.0.1:1/readings?sslmode=disable";
    const auto away = ReadingStore::open(nobody);
    EXPECT_FALSE(away.store);
    EXPECT_EQ(away.error.find("s3cret"), std::string::npos) << away.error;
    EXPECT_EQ(ReadingStore::describe(nobody), "postgresql://127.0.0.1:1/readings");
    EXPECT_EQ(ReadingStore::describe("postgresql:///readings?password=s3cret"),
              "postgresql:///readings");
    EXPECT_EQ(ReadingStore::describe("data/r.sqlite"), "data/r.sqlite");
}
