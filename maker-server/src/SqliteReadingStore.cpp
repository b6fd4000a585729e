#include "SqliteReadingStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>

namespace maker {

namespace {

constexpr int schemaVersion = 3;

// seq, the order of the list, is the row id: a write takes the next one, so the list is the
// table read backwards, with no index to consult. Readings within the same second keep the
// order in which they arrived.
constexpr const char* readingsTable = R"sql(
CREATE TABLE readings (
    seq         INTEGER PRIMARY KEY,
    uuid        TEXT NOT NULL UNIQUE,
    conditions  TEXT NOT NULL,
    location    TEXT NOT NULL,
    temperature TEXT NOT NULL,
    humidity    TEXT NOT NULL,
    ts          INTEGER NOT NULL
);
)sql";

// The version has a table of its own, as on PostgreSQL; user_version follows it, so that
// older servers, which read only that, refuse a database newer than they are.
constexpr const char* versionTable = R"sql(
CREATE TABLE schema_version (version INTEGER NOT NULL);
INSERT INTO schema_version VALUES (3);
PRAGMA user_version=3;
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

constexpr const char* selectAllSql = R"sql(
SELECT conditions, location, temperature, humidity, uuid, ts FROM readings ORDER BY seq
)sql";

std::string lastError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool run(SqliteStatement& statement) {
    const int result = statement.step();
    statement.reset();
    return result == SQLITE_DONE;
}

std::optional<std::int64_t> queryInteger(sqlite3* db, const char* sql) {
    SqliteStatement statement(db, sql);
    if (!statement.isValid())
        return std::nullopt;
    const int result = statement.step();
    if (result == SQLITE_DONE)
        return 0;
    if (result != SQLITE_ROW)
        return std::nullopt;
    return statement.integer(0);
}

std::string queryText(sqlite3* db, const char* sql) {
    SqliteStatement statement(db, sql);
    if (!statement.isValid() || statement.step() != SQLITE_ROW)
        return {};
    return statement.text(0);
}

// Commits the transaction when nothing went wrong in it, else rolls it back; the error (the
// commit's own, after `failure`), or nothing.
std::string endTransaction(sqlite3* db, std::string error, const std::string& failure) {
    if (error.empty() && exec(db, "COMMIT"))
        return {};
    if (error.empty())
        error = failure + lastError(db);
    exec(db, "ROLLBACK");
    return error;
}

// The schema's version: its table's, or for the first two schemas user_version's.
std::optional<std::int64_t> versionOf(sqlite3* db) {
    const auto tables = queryInteger(
        db, "SELECT count(*) FROM sqlite_schema WHERE type='table' AND name='schema_version'");
    if (!tables)
        return std::nullopt;
    return queryInteger(db, *tables ? "SELECT max(version) FROM schema_version"
                                    : "PRAGMA user_version");
}

// Brings a database of an older schema, or a new one, to this server's, in one transaction
// that also keeps a second server opening the file at the same moment waiting; an error
// leaves the file as it was.
std::string upgrade(sqlite3* db) {
    if (!exec(db, "BEGIN IMMEDIATE"))
        return "cannot lock the database: " + lastError(db);
    const auto version = versionOf(db);
    std::string error;
    if (!version) {
        error = "cannot read the database: " + lastError(db);
    } else if (*version > schemaVersion) {
        error = "the database was made by a newer server";
    } else if (*version < schemaVersion) {
        const bool first = *version == 1;
        const bool done =
            (*version == 2 || ((!first || exec(db, fromFirstSchema)) && exec(db, readingsTable) &&
                               (!first || exec(db, copyFromFirstSchema)))) &&
            exec(db, versionTable);
        if (!done)
            error = "cannot create the tables: " + lastError(db);
    }
    return endTransaction(db, std::move(error), "cannot create the tables: ");
}

constexpr int openFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;

bool openFile(const std::string& path, sqlite3** db) {
    if (sqlite3_open_v2(path.c_str(), db, openFlags, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(*db, 5000);
    return true;
}

bool insertInto(SqliteStatement& insert, const Reading& reading, std::int64_t arrival) {
    const bool bound = insert.bind(1, reading.uuid) && insert.bind(2, reading.conditions) &&
                       insert.bind(3, reading.location) && insert.bind(4, reading.temperature) &&
                       insert.bind(5, reading.humidity) && insert.bind(6, arrival);
    const int result = bound ? insert.step() : SQLITE_MISUSE;
    insert.reset();
    if (result != SQLITE_DONE)
        std::fprintf(stderr, "store: a write failed: %s\n", sqlite3_errstr(result));
    return result == SQLITE_DONE;
}

} // namespace

SqliteReadingStore::Connection::~Connection() {
    sqlite3_close(db);
}

ReadingStore::Opened SqliteReadingStore::open(const std::string& path) {
    std::unique_ptr<SqliteReadingStore> store(new SqliteReadingStore());
    store->path_ = path;
    auto fail = [&](const std::string& what, sqlite3* db) {
        return Opened{nullptr, what + ": " + lastError(db)};
    };

    if (!openFile(path, &store->writer_.db))
        return fail("cannot open the database", store->writer_.db);
    sqlite3* writer = store->writer_.db;
    if (queryText(writer, "PRAGMA journal_mode=WAL") != "wal")
        return fail("cannot switch the database to write-ahead logging", writer);
    if (!exec(writer, "PRAGMA synchronous=FULL"))
        return fail("cannot set full syncs", writer);
    if (const std::string error = upgrade(writer); !error.empty())
        return Opened{nullptr, error};

    for (int i = 0; i < store->readers_.size(); ++i) {
        Reader& reader = store->readers_.at(i);
        if (!openFile(path, &reader.connection.db))
            return fail("cannot open the database for reading", reader.connection.db);
        exec(reader.connection.db, "PRAGMA query_only=1");
        reader.select = SqliteStatement(reader.connection.db, selectSql);
        reader.all = SqliteStatement(reader.connection.db, selectAllSql);
        if (!reader.select.isValid() || !reader.all.isValid())
            return fail("cannot prepare the statements", reader.connection.db);
    }

    store->insert_ = SqliteStatement(writer, insertSql);
    store->begin_ = SqliteStatement(writer, "BEGIN IMMEDIATE");
    store->commit_ = SqliteStatement(writer, "COMMIT");
    store->rollback_ = SqliteStatement(writer, "ROLLBACK");
    if (!store->insert_.isValid() || !store->begin_.isValid() || !store->commit_.isValid() ||
        !store->rollback_.isValid())
        return fail("cannot prepare the statements", writer);
    store->committer_.emplace([s = store.get()](const auto& group) { return s->commit(group); });
    return Opened{std::move(store), {}};
}

SqliteReadingStore::~SqliteReadingStore() {
    committer_.reset();
    // Statements go before their connections; the last connection to close folds the log
    // back into the database file.
    for (SqliteStatement* statement : {&insert_, &begin_, &commit_, &rollback_})
        *statement = SqliteStatement();
    for (int i = 0; i < readers_.size(); ++i) {
        readers_.at(i).select = SqliteStatement();
        readers_.at(i).all = SqliteStatement();
    }
}

void SqliteReadingStore::submit(Reading reading, std::int64_t arrivalUnixSeconds,
                                std::function<void(bool)> done) {
    committer_->submit(PendingWrite{std::move(reading), arrivalUnixSeconds, std::move(done)});
}

std::vector<bool> SqliteReadingStore::commit(const std::vector<PendingWrite>& group) {
    if (group.size() == 1)
        return {insertInto(insert_, group.front().reading, group.front().arrival)};
    bool ok = run(begin_);
    for (std::size_t i = 0; ok && i < group.size(); ++i)
        ok = insertInto(insert_, group[i].reading, group[i].arrival);
    if (ok && run(commit_))
        return std::vector<bool>(group.size(), true);
    if (sqlite3_get_autocommit(writer_.db) == 0)
        run(rollback_);
    std::vector<bool> stored;
    for (const PendingWrite& write : group)
        stored.push_back(insertInto(insert_, write.reading, write.arrival));
    return stored;
}

bool SqliteReadingStore::visitLatest(int count,
                                     const std::function<void(const StoredReadingView&)>& row) {
    return readers_.with([&](Reader& reader) {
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
    });
}

bool SqliteReadingStore::changeStamp(std::string& stamp) {
    stamp.clear();
    return true;
}

bool SqliteReadingStore::visitAll(const std::function<void(const Reading&, std::int64_t)>& row) {
    return readers_.with([&](Reader& reader) {
        SqliteStatement& all = reader.all;
        // One statement reads them all, as they were at one moment.
        int result;
        Reading reading;
        while ((result = all.step()) == SQLITE_ROW) {
            reading = Reading{all.text(0), all.text(1), all.text(2), all.text(3), all.text(4)};
            row(reading, all.integer(5));
        }
        all.reset();
        return result == SQLITE_DONE;
    });
}

std::string SqliteReadingStore::importFrom(ReadingStore& source) {
    // A connection of its own, so that the copy is one transaction whatever the committer does.
    Connection connection;
    if (!openFile(path_, &connection.db))
        return "cannot open the database: " + lastError(connection.db);
    sqlite3* db = connection.db;
    if (!exec(db, "BEGIN IMMEDIATE"))
        return "cannot lock the database: " + lastError(db);
    std::string error;
    if (queryInteger(db, "SELECT count(*) FROM readings").value_or(1) != 0)
        error = "the database already holds readings";
    if (error.empty()) {
        SqliteStatement insert(db, insertSql);
        bool ok = insert.isValid();
        const bool read = source.visitAll([&](const Reading& reading, std::int64_t ts) {
            ok = ok && insertInto(insert, reading, ts);
        });
        if (!read)
            error = "cannot read the readings to import";
        else if (!ok)
            error = "cannot store the readings: " + lastError(db);
    }
    return endTransaction(db, std::move(error), "cannot store the readings: ");
}

} // namespace maker
