#include "ReadingStore.h"
#include "TestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using maker::Reading;
using maker::ReadingStore;
using maker::test::TempDir;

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

} // namespace

TEST(ReadingStore, ListsTheNewestReadingOfEachInstallationNewestFirst) {
    TempDir dir;
    auto store = ReadingStore::open(dir.file("r.sqlite")).store;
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

TEST(ReadingStore, StoresSqlMetacharactersAsPlainTextAndKeepsThemAcrossAReopen) {
    TempDir dir;
    const std::string hostile = "x'); DROP TABLE readings; -- \" ; % _ \\";
    {
        auto store = ReadingStore::open(dir.file("r.sqlite")).store;
        ASSERT_TRUE(store->add(reading("uid1.1", "Milan"), 1));
        ASSERT_TRUE(store->add(reading("uid2.2", hostile), 2));
    }
    auto store = ReadingStore::open(dir.file("r.sqlite")).store;
    ASSERT_TRUE(store);
    EXPECT_EQ(locations(*store, 30), (std::vector<std::string>{hostile, "Milan"}));
}

TEST(ReadingStore, WritersCommittingInGroupsAllGetTheirReadingStored) {
    TempDir dir;
    auto store = ReadingStore::open(dir.file("r.sqlite")).store;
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
    sqlite3* db = nullptr;
    sqlite3_open(dir.file("r.sqlite").c_str(), &db);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*), COUNT(DISTINCT seq) FROM readings", -1, &count,
                       nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 800);
    EXPECT_EQ(sqlite3_column_int(count, 1), 800); // every write has its own place in the order
    sqlite3_finalize(count);
    sqlite3_close(db);
}

TEST(ReadingStore, RefusesFilesItCannotUse) {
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

TEST(ReadingStore, MovesADatabaseOfTheFirstSchemaOverInItsOrder) {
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
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), 2);
    sqlite3_finalize(version);
    sqlite3_close(db);
}
