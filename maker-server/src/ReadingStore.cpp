#include "ReadingStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>

namespace maker {

namespace {

constexpr int schemaVersion = 1;

constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS readings (
    uuid        TEXT PRIMARY KEY,
    conditions  TEXT NOT NULL,
    location    TEXT NOT NULL,
    temperature TEXT NOT NULL,
    humidity    TEXT NOT NULL,
    ts          INTEGER NOT NULL,
    seq         INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS readings_by_seq ON readings(seq);
)sql";

// seq orders readings that arrive within the same second; it is taken inside the statement,
// under SQLite's write lock, so two writers never get the same one.
constexpr const char* insertSql = R"sql(
INSERT INTO readings (uuid, conditions, location, temperature, humidity, ts, seq)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, (SELECT COALESCE(MAX(seq), 0) + 1 FROM readings))
ON CONFLICT (uuid) DO UPDATE SET
    conditions = excluded.conditions, location = excluded.location,
    temperature = excluded.temperature, humidity = excluded.humidity,
    ts = excluded.ts, seq = excluded.seq
)sql";

constexpr const char* selectSql = R"sql(
SELECT conditions, location, temperature, humidity, ts FROM readings ORDER BY seq DESC LIMIT ?1
)sql";

std::string lastError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<std::int64_t> queryInteger(sqlite3* db, const char* sql) {
    SqliteStatement statement(db, sql);
    if (!statement.isValid() || statement.step() != SQLITE_ROW)
        return std::nullopt;
    return statement.integer(0);
}

std::string queryText(sqlite3* db, const char* sql) {
    SqliteStatement statement(db, sql);
    if (!statement.isValid() || statement.step() != SQLITE_ROW)
        return {};
    return statement.text(0);
}

} // namespace

ReadingStore::Connection::~Connection() {
    sqlite3_close(db);
}

ReadingStore::Opened ReadingStore::open(const std::string& path) {
    std::unique_ptr<ReadingStore> store(new ReadingStore());
    auto fail = [&](const std::string& what, sqlite3* db) {
        return Opened{nullptr, what + ": " + lastError(db)};
    };

    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &store->writer_.db, flags, nullptr) != SQLITE_OK)
        return fail("cannot open the database", store->writer_.db);
    sqlite3* writer = store->writer_.db;
    sqlite3_busy_timeout(writer, 5000);
    if (queryText(writer, "PRAGMA journal_mode=WAL") != "wal")
        return fail("cannot switch the database to write-ahead logging", writer);
    if (!exec(writer, "PRAGMA synchronous=FULL"))
        return fail("cannot set full syncs", writer);

    const auto version = queryInteger(writer, "PRAGMA user_version");
    if (!version)
        return fail("cannot read the database", writer);
    if (*version > schemaVersion)
        return Opened{nullptr, "the database was made by a newer server"};
    if (!exec(writer, schema) || !exec(writer, "PRAGMA user_version=1"))
        return fail("cannot create the tables", writer);

    if (sqlite3_open_v2(path.c_str(), &store->reader_.db, flags, nullptr) != SQLITE_OK)
        return fail("cannot open the database for reading", store->reader_.db);
    sqlite3_busy_timeout(store->reader_.db, 5000);
    exec(store->reader_.db, "PRAGMA query_only=1");

    store->insert_ = SqliteStatement(writer, insertSql);
    store->begin_ = SqliteStatement(writer, "BEGIN IMMEDIATE");
    store->commit_ = SqliteStatement(writer, "COMMIT");
    store->rollback_ = SqliteStatement(writer, "ROLLBACK");
    store->select_ = SqliteStatement(store->reader_.db, selectSql);
    if (!store->insert_.isValid() || !store->select_.isValid() || !store->begin_.isValid() ||
        !store->commit_.isValid() || !store->rollback_.isValid())
        return fail("cannot prepare the statements", writer);
    return Opened{std::move(store), {}};
}

ReadingStore::~ReadingStore() {
    // Statements go before their connections; the last connection to close folds the log
    // back into the database file.
    for (SqliteStatement* statement : {&insert_, &begin_, &commit_, &rollback_, &select_})
        *statement = SqliteStatement();
}

bool ReadingStore::add(const Reading& reading, std::int64_t arrivalUnixSeconds) {
    PendingWrite mine{&reading, arrivalUnixSeconds};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
        if (committing_) {
            groupDone_.wait(lock);
            continue;
        }
        // Nobody is committing: this caller commits everything queued so far, its own
        // write included, while later callers queue up for the next group.
        committing_ = true;
        const std::vector<PendingWrite*> group = std::exchange(queue_, {});
        lock.unlock();
        const std::vector<bool> stored = commit(group);
        lock.lock();
        for (std::size_t i = 0; i < group.size(); ++i) {
            group[i]->stored = stored[i];
            group[i]->done = true;
        }
        committing_ = false;
        groupDone_.notify_all();
    }
    return mine.stored;
}

bool ReadingStore::insert(const PendingWrite& write) {
    const Reading& reading = *write.reading;
    const bool bound = insert_.bind(1, reading.uuid) && insert_.bind(2, reading.conditions) &&
                       insert_.bind(3, reading.location) && insert_.bind(4, reading.temperature) &&
                       insert_.bind(5, reading.humidity) && insert_.bind(6, write.arrival);
    const int result = bound ? insert_.step() : SQLITE_MISUSE;
    insert_.reset();
    if (result != SQLITE_DONE)
        std::fprintf(stderr, "store: a write failed: %s\n", sqlite3_errstr(result));
    return result == SQLITE_DONE;
}

std::vector<bool> ReadingStore::commit(const std::vector<PendingWrite*>& group) {
    if (group.size() == 1)
        return {insert(*group.front())};
    auto run = [](SqliteStatement& statement) {
        const int result = statement.step();
        statement.reset();
        return result == SQLITE_DONE;
    };
    bool ok = run(begin_);
    for (std::size_t i = 0; ok && i < group.size(); ++i)
        ok = insert(*group[i]);
    if (ok && run(commit_))
        return std::vector<bool>(group.size(), true);
    if (sqlite3_get_autocommit(writer_.db) == 0)
        run(rollback_);
    std::vector<bool> stored;
    for (const PendingWrite* write : group)
        stored.push_back(insert(*write));
    return stored;
}

std::optional<std::vector<StoredReading>> ReadingStore::latest(int count) {
    std::lock_guard lock(readMutex_);
    std::vector<StoredReading> rows;
    select_.bind(1, static_cast<std::int64_t>(count));
    int result;
    while ((result = select_.step()) == SQLITE_ROW) {
        rows.push_back(StoredReading{select_.text(0), select_.text(1), select_.text(2),
                                     select_.text(3), select_.integer(4)});
    }
    select_.reset();
    if (result != SQLITE_DONE) {
        std::fprintf(stderr, "store: a read failed: %s\n", sqlite3_errstr(result));
        return std::nullopt;
    }
    return rows;
}

} // namespace maker
