#include "ReadingStore.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <utility>

namespace maker {

namespace {

constexpr int schemaVersion = 2;

// seq, the order of the list, is the row id: a write takes the next one, so the list is the
// table read backwards, with no index to consult. Readings within the same second keep the
// order in which they arrived.
constexpr const char* schema = R"sql(
CREATE TABLE readings (
    seq         INTEGER PRIMARY KEY,
    uuid        TEXT NOT NULL UNIQUE,
    conditions  TEXT NOT NULL,
    location    TEXT NOT NULL,
    temperature TEXT NOT NULL,
    humidity    TEXT NOT NULL,
    ts          INTEGER NOT NULL
);
PRAGMA user_version=2;
)sql";

// The first schema kept seq in a column of its own with an index beside the id's: the rows
// move over in their order.
constexpr const char* fromFirstSchema = R"sql(
ALTER TABLE readings RENAME TO readings_first;
DROP INDEX IF EXISTS readings_by_seq;
)sql";
constexpr const char* copyFromFirstSchema = R"sql(
INSERT INTO readings (uuid, conditions, location, temperature, humidity, ts)
SELECT uuid, conditions, location, temperature, humidity, ts FROM readings_first ORDER BY seq;
DROP TABLE readings_first;
)sql";

// A new row id is one past the largest; the installation's earlier row, if any, goes.
constexpr const char* insertSql = R"sql(
INSERT OR REPLACE INTO readings (uuid, conditions, location, temperature, humidity, ts)
VALUES (?1, ?2, ?3, ?4, ?5, ?6)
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

// Brings a database of an older schema, or a new one, to this server's; false on failure,
// which leaves the file as it was.
bool upgrade(sqlite3* db, std::int64_t version) {
    if (version == schemaVersion)
        return true;
    if (!exec(db, "BEGIN IMMEDIATE"))
        return false;
    const bool done = (version == 0 || exec(db, fromFirstSchema)) && exec(db, schema) &&
                      (version == 0 || exec(db, copyFromFirstSchema)) && exec(db, "COMMIT");
    if (!done)
        exec(db, "ROLLBACK");
    return done;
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
    if (!upgrade(writer, *version))
        return fail("cannot create the tables", writer);

    for (Reader& reader : store->readers_) {
        if (sqlite3_open_v2(path.c_str(), &reader.connection.db, flags, nullptr) != SQLITE_OK)
            return fail("cannot open the database for reading", reader.connection.db);
        sqlite3_busy_timeout(reader.connection.db, 5000);
        exec(reader.connection.db, "PRAGMA query_only=1");
        reader.select = SqliteStatement(reader.connection.db, selectSql);
        if (!reader.select.isValid())
            return fail("cannot prepare the statements", reader.connection.db);
    }

    store->insert_ = SqliteStatement(writer, insertSql);
    store->begin_ = SqliteStatement(writer, "BEGIN IMMEDIATE");
    store->commit_ = SqliteStatement(writer, "COMMIT");
    store->rollback_ = SqliteStatement(writer, "ROLLBACK");
    if (!store->insert_.isValid() || !store->begin_.isValid() || !store->commit_.isValid() ||
        !store->rollback_.isValid())
        return fail("cannot prepare the statements", writer);
    store->committer_ = std::thread([s = store.get()] { s->commitLoop(); });
    return Opened{std::move(store), {}};
}

ReadingStore::~ReadingStore() {
    if (committer_.joinable()) {
        {
            std::lock_guard lock(queueMutex_);
            stopping_ = true;
        }
        queued_.notify_one();
        committer_.join();
    }
    // Statements go before their connections; the last connection to close folds the log
    // back into the database file.
    for (SqliteStatement* statement : {&insert_, &begin_, &commit_, &rollback_})
        *statement = SqliteStatement();
    for (Reader& reader : readers_)
        reader.select = SqliteStatement();
}

void ReadingStore::submit(Reading reading, std::int64_t arrivalUnixSeconds,
                          std::function<void(bool)> done) {
    bool wasEmpty;
    {
        std::lock_guard lock(queueMutex_);
        wasEmpty = queue_.empty();
        queue_.push_back(PendingWrite{std::move(reading), arrivalUnixSeconds, std::move(done)});
    }
    if (wasEmpty)
        queued_.notify_one();
}

bool ReadingStore::add(const Reading& reading, std::int64_t arrivalUnixSeconds) {
    std::mutex mutex;
    std::condition_variable finished;
    std::optional<bool> stored;
    submit(reading, arrivalUnixSeconds, [&](bool ok) {
        // Notified under the lock: once it is released, this frame may be gone.
        std::lock_guard lock(mutex);
        stored = ok;
        finished.notify_one();
    });
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return stored.has_value(); });
    return *stored;
}

void ReadingStore::commitLoop() {
    std::vector<PendingWrite> group;
    std::unique_lock lock(queueMutex_);
    while (true) {
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return;
        // Everything queued so far is one group; what comes meanwhile waits for the next.
        group.clear();
        group.swap(queue_);
        lock.unlock();
        const std::vector<bool> stored = commit(group);
        for (std::size_t i = 0; i < group.size(); ++i)
            group[i].done(stored[i]);
        lock.lock();
    }
}

bool ReadingStore::insert(const PendingWrite& write) {
    const Reading& reading = write.reading;
    const bool bound = insert_.bind(1, reading.uuid) && insert_.bind(2, reading.conditions) &&
                       insert_.bind(3, reading.location) && insert_.bind(4, reading.temperature) &&
                       insert_.bind(5, reading.humidity) && insert_.bind(6, write.arrival);
    const int result = bound ? insert_.step() : SQLITE_MISUSE;
    insert_.reset();
    if (result != SQLITE_DONE)
        std::fprintf(stderr, "store: a write failed: %s\n", sqlite3_errstr(result));
    return result == SQLITE_DONE;
}

std::vector<bool> ReadingStore::commit(const std::vector<PendingWrite>& group) {
    if (group.size() == 1)
        return {insert(group.front())};
    auto run = [](SqliteStatement& statement) {
        const int result = statement.step();
        statement.reset();
        return result == SQLITE_DONE;
    };
    bool ok = run(begin_);
    for (std::size_t i = 0; ok && i < group.size(); ++i)
        ok = insert(group[i]);
    if (ok && run(commit_))
        return std::vector<bool>(group.size(), true);
    if (sqlite3_get_autocommit(writer_.db) == 0)
        run(rollback_);
    std::vector<bool> stored;
    for (const PendingWrite& write : group)
        stored.push_back(insert(write));
    return stored;
}

ReadingStore::Reader& ReadingStore::freeReader() {
    // Each thread starts at a reader of its own, so that threads seldom meet on one.
    static std::atomic<unsigned> threads = 0;
    thread_local const unsigned first = threads++;
    for (unsigned i = 0; i < readers; ++i) {
        Reader& reader = readers_[(first + i) % readers];
        if (reader.mutex.try_lock())
            return reader;
    }
    Reader& reader = readers_[first % readers];
    reader.mutex.lock();
    return reader;
}

bool ReadingStore::visitLatest(int count,
                               const std::function<void(const StoredReadingView&)>& row) {
    Reader& reader = freeReader();
    std::lock_guard lock(reader.mutex, std::adopt_lock);
    SqliteStatement& select = reader.select;
    select.bind(1, static_cast<std::int64_t>(count));
    int result;
    while ((result = select.step()) == SQLITE_ROW)
        row(StoredReadingView{select.view(0), select.view(1), select.view(2), select.view(3),
                              select.integer(4)});
    select.reset();
    if (result != SQLITE_DONE) {
        std::fprintf(stderr, "store: a read failed: %s\n", sqlite3_errstr(result));
        return false;
    }
    return true;
}

std::optional<std::vector<StoredReading>> ReadingStore::latest(int count) {
    std::vector<StoredReading> rows;
    const bool read = visitLatest(count, [&](const StoredReadingView& r) {
        rows.push_back(StoredReading{std::string(r.conditions), std::string(r.location),
                                     std::string(r.temperature), std::string(r.humidity), r.ts});
    });
    if (!read)
        return std::nullopt;
    return rows;
}

} // namespace maker
