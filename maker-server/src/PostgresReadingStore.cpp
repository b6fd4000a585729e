#include "PostgresReadingStore.h"

#include <pqxx/pqxx>

#include <chrono>
#include <cstdio>
#include <span>
#include <unordered_map>
#include <utility>

namespace maker {

namespace {

constexpr int schemaVersion = 1;
constexpr std::chrono::milliseconds retryDelay{250};

// Any number that is this server's own: it keeps two servers from creating the schema at
// the same moment.
constexpr long long migrationLock = 0x62727673636865; // "brvsche"

// seq orders the list and is taken anew by every write; the index reads the newest first.
constexpr const char* schema = R"sql(
CREATE SEQUENCE readings_seq;
CREATE TABLE readings (
    uuid        text PRIMARY KEY,
    seq         bigint NOT NULL DEFAULT nextval('readings_seq'),
    conditions  text NOT NULL,
    location    text NOT NULL,
    temperature text NOT NULL,
    humidity    text NOT NULL,
    ts          bigint NOT NULL
);
ALTER SEQUENCE readings_seq OWNED BY readings.seq;
CREATE INDEX readings_newest ON readings (seq DESC);
INSERT INTO schema_version VALUES (1);
)sql";

// A whole group in one statement, so one round trip and one commit: the readings come as
// arrays, one per column, and take their places in the arrays' order. The installation's
// earlier row, if any, takes the new reading and the new place.
constexpr const char* insertGroupSql = R"sql(
INSERT INTO readings (uuid, conditions, location, temperature, humidity, ts)
SELECT u, c, l, t, h, ts
FROM unnest($1::text[], $2::text[], $3::text[], $4::text[], $5::text[], $6::bigint[])
     WITH ORDINALITY AS w (u, c, l, t, h, ts, n)
ORDER BY n
ON CONFLICT (uuid) DO UPDATE SET seq = EXCLUDED.seq, conditions = EXCLUDED.conditions,
    location = EXCLUDED.location, temperature = EXCLUDED.temperature,
    humidity = EXCLUDED.humidity, ts = EXCLUDED.ts
)sql";

constexpr const char* selectSql = R"sql(
SELECT conditions, location, temperature, humidity, ts FROM readings ORDER BY seq DESC LIMIT $1
)sql";

constexpr const char* selectAllSql = R"sql(
SELECT conditions, location, temperature, humidity, uuid, ts FROM readings ORDER BY seq
)sql";

// Texts go and come as UTF-8 whatever the server's default; a database that does not answer
// does not hold a request for long, whether it cannot be reached (the connect time-out), the
// network between has gone (nothing sent is acknowledged within 5 s) or a statement waits on
// a lock (5 s at most). A URL that sets any of them wins.
std::string withDefaults(std::string url) {
    constexpr std::string_view defaults[][2] = {
        {"connect_timeout", "3"},
        {"client_encoding", "UTF8"},
        {"tcp_user_timeout", "5000"},
        {"options", "-c%20statement_timeout%3D5000"},
    };
    for (const auto& [name, value] : defaults) {
        if (url.find(std::string(name) + "=") != std::string::npos)
            continue;
        url += url.find('?') == std::string::npos ? '?' : '&';
        url.append(name).append("=").append(value);
    }
    return url;
}

// The text form of an array of texts: each element quoted, its quotes and backslashes
// escaped, so that any text comes back as it was.
class ArrayLiteral {
public:
    void add(std::string_view element) {
        text_ += text_.empty() ? "{\"" : ",\"";
        for (const char c : element) {
            if (c == '"' || c == '\\')
                text_ += '\\';
            text_ += c;
        }
        text_ += '"';
    }
    std::string finish() { return text_.empty() ? "{}" : std::move(text_) + "}"; }

private:
    std::string text_;
};

// One statement for the group. Of two writes of one installation in a group only the later
// goes in: the earlier would be replaced within the same transaction anyway.
void insertGroup(pqxx::transaction_base& work, std::span<const PendingWrite> group) {
    std::unordered_map<std::string_view, std::size_t> last;
    for (std::size_t i = 0; i < group.size(); ++i)
        last[group[i].reading.uuid] = i;
    ArrayLiteral uuids, conditions, locations, temperatures, humidities, arrivals;
    for (std::size_t i = 0; i < group.size(); ++i) {
        const Reading& reading = group[i].reading;
        if (last[reading.uuid] != i)
            continue;
        uuids.add(reading.uuid);
        conditions.add(reading.conditions);
        locations.add(reading.location);
        temperatures.add(reading.temperature);
        humidities.add(reading.humidity);
        arrivals.add(std::to_string(group[i].arrival));
    }
    work.exec_prepared("insertGroup", uuids.finish(), conditions.finish(), locations.finish(),
                       temperatures.finish(), humidities.finish(), arrivals.finish());
}

std::string_view view(const pqxx::field& field) {
    return {field.c_str(), field.size()};
}

// Creates the schema, or checks it, under a lock that a second server waits for.
std::string migrate(pqxx::connection& connection) {
    pqxx::work work(connection);
    if (work.exec("SHOW server_encoding")[0][0].as<std::string>() != "UTF8")
        return "the database must be created with the UTF8 encoding";
    work.exec("SELECT pg_advisory_xact_lock(" + std::to_string(migrationLock) + ")");
    work.exec("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
    const int version =
        work.exec("SELECT coalesce(max(version), 0) FROM schema_version")[0][0].as<int>();
    if (version > schemaVersion)
        return "the database was made by a newer server";
    if (version < schemaVersion)
        work.exec(schema);
    work.commit();
    return {};
}

} // namespace

struct PostgresReadingStore::Session {
    pqxx::connection connection;

    explicit Session(const std::string& conninfo) : connection(conninfo) {
        connection.prepare("insertGroup", insertGroupSql);
        connection.prepare("latest", selectSql);
        connection.prepare("all", selectAllSql);
        connection.prepare("stamp", "SELECT pg_current_snapshot()::text");
    }
};

PostgresReadingStore::Reader::~Reader() = default;

PostgresReadingStore::PostgresReadingStore(std::string conninfo, int readers)
    : conninfo_(std::move(conninfo)), readers_(std::max(1, readers)) {}

PostgresReadingStore::~PostgresReadingStore() {
    committer_.reset();
}

ReadingStore::Opened PostgresReadingStore::open(const std::string& url, int readers) {
    std::unique_ptr<PostgresReadingStore> store(
        new PostgresReadingStore(withDefaults(url), readers));
    try {
        store->writer_ = std::make_unique<Session>(store->conninfo_);
        if (std::string error = migrate(store->writer_->connection); !error.empty())
            return Opened{nullptr, error};
        for (int i = 0; i < store->readers_.size(); ++i)
            store->readers_.at(i).session = std::make_unique<Session>(store->conninfo_);
    } catch (const std::exception& e) {
        return Opened{nullptr, std::string("cannot use the database: ") + e.what()};
    }
    store->committer_.emplace([s = store.get()](const auto& group) { return s->commit(group); });
    return Opened{std::move(store), {}};
}

bool PostgresReadingStore::mayConnect() {
    if (reachable_)
        return true;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::int64_t nanoseconds = std::chrono::nanoseconds(now).count();
    std::int64_t next = nextAttempt_;
    return nanoseconds >= next &&
           nextAttempt_.compare_exchange_strong(
               next, nanoseconds + std::chrono::nanoseconds(retryDelay).count());
}

template <typename Use>
bool PostgresReadingStore::withSession(std::unique_ptr<Session>& session, const char* what,
                                       Use&& use) {
    bool broken = false;
    std::string error;
    try {
        if (!session) {
            if (!mayConnect())
                return false;
            session = std::make_unique<Session>(conninfo_);
        }
        use(*session);
        if (!reachable_.exchange(true))
            std::fprintf(stderr, "store: the database answers again\n");
        return true;
    } catch (const pqxx::broken_connection& e) {
        broken = true;
        error = e.what();
    } catch (const pqxx::in_doubt_error& e) {
        broken = true;
        error = e.what();
    } catch (const std::exception& e) {
        error = e.what();
    }
    // A connection that broke is made again next time; one that refused a statement is
    // still good. Only the first failure of a spell is worth a line.
    if (broken)
        session.reset();
    if (!broken || reachable_.exchange(false))
        std::fprintf(stderr, "store: %s failed: %s\n", what, error.c_str());
    return false;
}

void PostgresReadingStore::submit(Reading reading, std::int64_t arrivalUnixSeconds,
                                  std::function<void(bool)> done) {
    committer_->submit(PendingWrite{std::move(reading), arrivalUnixSeconds, std::move(done)});
}

std::vector<bool> PostgresReadingStore::commit(const std::vector<PendingWrite>& group) {
    // One statement outside a transaction block is a transaction of its own: durable once
    // it has returned.
    const bool stored = withSession(writer_, "a write", [&](Session& session) {
        pqxx::nontransaction work(session.connection);
        insertGroup(work, group);
    });
    if (stored)
        return std::vector<bool>(group.size(), true);
    // With the connection gone the others would fail alike; else one write (or a deadlock
    // with another server writing the same installations) failed the group: each on its own.
    std::vector<bool> each(group.size(), false);
    if (group.size() == 1 || !writer_)
        return each;
    for (std::size_t i = 0; i < group.size() && writer_; ++i)
        each[i] = withSession(writer_, "a write", [&](Session& session) {
            pqxx::work work(session.connection);
            insertGroup(work, std::span(group).subspan(i, 1));
            work.commit();
        });
    return each;
}

bool PostgresReadingStore::visitLatest(int count,
                                       const std::function<void(const StoredReadingView&)>& row) {
    return readers_.with([&](Reader& reader) {
        return withSession(reader.session, "a read", [&](Session& session) {
            pqxx::nontransaction work(session.connection);
            const pqxx::result rows = work.exec_prepared("latest", count);
            for (const auto& r : rows)
                row(StoredReadingView{view(r[0]), view(r[1]), view(r[2]), view(r[3]),
                                      r[4].as<std::int64_t>()});
        });
    });
}

bool PostgresReadingStore::changeStamp(std::string& stamp) {
    return readers_.with([&](Reader& reader) {
        return withSession(reader.session, "a read", [&](Session& session) {
            pqxx::nontransaction work(session.connection);
            stamp = work.exec_prepared("stamp")[0][0].as<std::string>();
        });
    });
}

bool PostgresReadingStore::visitAll(const std::function<void(const Reading&, std::int64_t)>& row) {
    return readers_.with([&](Reader& reader) {
        return withSession(reader.session, "a read", [&](Session& session) {
            pqxx::nontransaction work(session.connection);
            // A cursor would spare the memory; an export is a rare job, run by hand.
            const pqxx::result rows = work.exec_prepared("all");
            Reading reading;
            for (const auto& r : rows) {
                reading =
                    Reading{r[0].as<std::string>(), r[1].as<std::string>(), r[2].as<std::string>(),
                            r[3].as<std::string>(), r[4].as<std::string>()};
                row(reading, r[5].as<std::int64_t>());
            }
        });
    });
}

std::string PostgresReadingStore::importFrom(ReadingStore& source) {
    std::unique_ptr<Session> session;
    std::string error;
    const bool done = withSession(session, "the import", [&](Session& s) {
        pqxx::work work(s.connection);
        // No server writes while the copy runs, and none can slip in before the check.
        work.exec("LOCK TABLE readings IN EXCLUSIVE MODE");
        if (work.exec("SELECT EXISTS (SELECT 1 FROM readings)")[0][0].as<bool>()) {
            error = "the database already holds readings";
            return;
        }
        // In groups of a thousand, each one statement, kept in the source's order.
        std::vector<PendingWrite> rows;
        const bool read = source.visitAll([&](const Reading& reading, std::int64_t ts) {
            rows.push_back(PendingWrite{reading, ts, {}});
            if (rows.size() == 1000) {
                insertGroup(work, rows);
                rows.clear();
            }
        });
        if (!read) {
            error = "cannot read the readings to import";
            return;
        }
        insertGroup(work, rows);
        work.commit();
    });
    if (!done && error.empty())
        error = "cannot store the readings";
    return error;
}

} // namespace maker
