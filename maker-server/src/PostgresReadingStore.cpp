#include "PostgresReadingStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>

namespace maker {

namespace {

using Clock = PostgresReadingStore::Clock;

constexpr int schemaVersion = 1;
constexpr std::chrono::milliseconds retryDelay{250};
// The database's own statement_timeout is the time-out; the client's deadline comes a little
// later, so that a statement the database refuses in time is reported as such and its
// connection kept.
constexpr std::chrono::milliseconds clientGrace{500};
// An import or an export is a job run by hand, as long as it takes.
constexpr std::chrono::minutes jobDeadline{30};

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

// What a server can learn of the room left for its connections: max_connections less the
// slots kept for superusers (and, from PostgreSQL 16, for reserved roles) and those in use.
constexpr const char* roomSql = R"sql(
SELECT current_setting('max_connections')::int,
       current_setting('superuser_reserved_connections')::int
         + coalesce(current_setting('reserved_connections', true), '0')::int,
       (SELECT count(*) FROM pg_stat_activity WHERE backend_type = 'client backend')::int
)sql";

// Texts go and come as UTF-8 whatever the server's default; a database that does not answer
// does not hold a request for long: the connect time-out, a statement time-out (for a table
// locked by somebody else) as long as the client's own, unacknowledged bytes given up after
// 5 s (tcp_user_timeout) and keepalives that find a silent peer within about 10 s. A URL
// that sets any of them wins.
std::string withDefaults(std::string url, std::chrono::milliseconds timeout) {
    const std::string statementTimeout =
        "-c%20statement_timeout%3D" + std::to_string(timeout.count());
    const std::string connectTimeout =
        std::to_string(std::max<long long>(2, (timeout.count() + 999) / 1000));
    const std::pair<std::string_view, std::string_view> defaults[] = {
        {"connect_timeout", connectTimeout},
        {"client_encoding", "UTF8"},
        {"tcp_user_timeout", "5000"},
        {"keepalives", "1"},
        {"keepalives_idle", "5"},
        {"keepalives_interval", "2"},
        {"keepalives_count", "3"},
        {"options", statementTimeout},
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

// Why a call failed: the connection broke (or was given up on) and must be made again, or
// the database refused the statement on a connection that is still good.
struct Failure : std::runtime_error {
    bool broken;
    bool tooManyConnections = false;
    Failure(const std::string& what, bool brokenConnection)
        : std::runtime_error(what), broken(brokenConnection) {}
};

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

std::string_view value(const PGresult* r, int row, int column) {
    return {PQgetvalue(r, row, column), std::size_t(PQgetlength(r, row, column))};
}

std::int64_t integer(const PGresult* r, int row, int column) {
    const std::string_view text = value(r, row, column);
    std::int64_t n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::clamp<long long>(left.count(), 0, 60000));
}

// Waits for the socket; false once the deadline has passed.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    while (true) {
        const int left = millisecondsLeft(deadline);
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, left);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return true; // let libpq find and report what is wrong with the socket
    }
}

std::string lastError(PGconn* pg) {
    std::string text = pg ? PQerrorMessage(pg) : "out of memory";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "the connection failed" : text;
}

bool isTooManyConnections(std::string_view message) {
    return message.find("too many clients") != message.npos ||
           message.find("remaining connection slots are reserved") != message.npos;
}

// Cancels what a connection given up on was running, on a thread of its own, since
// PQcancel() waits for a database that may be frozen. At most a few at a time.
std::atomic<int> cancelsUnderWay = 0;
void cancelInBackground(PGconn* pg) {
    PGcancel* cancel = PQgetCancel(pg);
    if (!cancel)
        return;
    if (cancelsUnderWay.fetch_add(1) >= 4) {
        --cancelsUnderWay;
        PQfreeCancel(cancel);
        return;
    }
    std::thread([cancel] {
        char error[256];
        PQcancel(cancel, error, sizeof error);
        PQfreeCancel(cancel);
        --cancelsUnderWay;
    }).detach();
}

} // namespace

// One connection, its statements prepared, every call bounded by a deadline.
struct PostgresReadingStore::Session {
    PGconn* pg = nullptr;

    Session(const std::string& conninfo, Clock::time_point deadline) {
        try {
            connect(conninfo, deadline);
        } catch (...) {
            if (pg)
                PQfinish(pg);
            pg = nullptr;
            throw;
        }
    }

    void connect(const std::string& conninfo, Clock::time_point deadline) {
        pg = PQconnectStart(conninfo.c_str());
        if (!pg || PQstatus(pg) == CONNECTION_BAD)
            fail(true);
        PostgresPollingStatusType state = PGRES_POLLING_WRITING;
        while (state != PGRES_POLLING_OK) {
            if (state == PGRES_POLLING_FAILED)
                fail(true);
            if (!waitFor(PQsocket(pg), state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline))
                throw Failure("connecting did not finish in time", true);
            state = PQconnectPoll(pg);
        }
        PQsetnonblocking(pg, 1);
        // The database's notices ("already exists, skipping") are nobody's business.
        PQsetNoticeProcessor(
            pg, [](void*, const char*) {}, nullptr);
    }

    ~Session() {
        if (pg)
            PQfinish(pg);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    [[noreturn]] void fail(bool broken) {
        Failure failure(lastError(pg), broken || PQstatus(pg) != CONNECTION_OK);
        failure.tooManyConnections = isTooManyConnections(failure.what());
        throw failure;
    }

    // A statement of the simple protocol (several may be joined by ";"): the last result.
    Result exec(const char* sql, Clock::time_point deadline) {
        return wait(PQsendQuery(pg, sql), deadline);
    }
    Result execPrepared(const char* name, std::span<const std::string> params,
                        Clock::time_point deadline) {
        // Prepared once per connection, at its first use: the schema exists by then.
        if (!prepared_) {
            prepare("insertGroup", insertGroupSql, deadline);
            prepare("latest", selectSql, deadline);
            prepare("all", selectAllSql, deadline);
            prepare("stamp", "SELECT pg_current_snapshot()::text", deadline);
            prepared_ = true;
        }
        std::vector<const char*> values;
        for (const std::string& p : params)
            values.push_back(p.c_str());
        return wait(
            PQsendQueryPrepared(pg, name, int(values.size()), values.data(), nullptr, nullptr, 0),
            deadline);
    }
    void prepare(const char* name, const char* sql, Clock::time_point deadline) {
        wait(PQsendPrepare(pg, name, sql, 0, nullptr), deadline);
    }

private:
    bool prepared_ = false;

    // Sends what was queued and waits for every result, up to the deadline; the last result,
    // or a Failure (the first error the database gave, or the connection's). Past the
    // deadline the statement is cancelled and the connection is no longer usable.
    Result wait(int sent, Clock::time_point deadline) {
        if (!sent)
            fail(true);
        const int fd = PQsocket(pg);
        while (true) {
            const int flushed = PQflush(pg);
            if (flushed < 0)
                fail(true);
            if (flushed == 0)
                break;
            if (!waitFor(fd, POLLIN | POLLOUT, deadline))
                giveUp();
            if (!PQconsumeInput(pg))
                fail(true);
        }
        Result last(nullptr, &PQclear);
        std::optional<Failure> refused;
        while (true) {
            while (PQisBusy(pg)) {
                if (!waitFor(fd, POLLIN, deadline))
                    giveUp();
                if (!PQconsumeInput(pg))
                    fail(true);
            }
            PGresult* r = PQgetResult(pg);
            if (!r)
                break;
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE ||
                status == PGRES_NONFATAL_ERROR) {
                if (!refused) {
                    std::string text = PQresultErrorMessage(r);
                    while (!text.empty() && text.back() == '\n')
                        text.pop_back();
                    refused.emplace(text, PQstatus(pg) != CONNECTION_OK);
                }
                PQclear(r);
                continue;
            }
            last.reset(r);
        }
        if (refused)
            throw *refused;
        if (PQstatus(pg) != CONNECTION_OK)
            fail(true);
        return last;
    }

    [[noreturn]] void giveUp() {
        cancelInBackground(pg);
        throw Failure("the database did not answer in time", true);
    }
};

namespace {

// One statement for the group. Of two writes of one installation in a group only the later
// goes in: the earlier would be replaced within the same transaction anyway.
void insertGroup(PostgresReadingStore::Session& session, std::span<const PendingWrite> group,
                 Clock::time_point deadline) {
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
    const std::string params[] = {uuids.finish(),        conditions.finish(), locations.finish(),
                                  temperatures.finish(), humidities.finish(), arrivals.finish()};
    session.execPrepared("insertGroup", params, deadline);
}

// Creates the schema, or checks it, under a lock that a second server waits for.
std::string migrate(PostgresReadingStore::Session& session, Clock::time_point deadline) {
    if (value(session.exec("SHOW server_encoding", deadline).get(), 0, 0) != "UTF8")
        return "the database must be created with the UTF8 encoding";
    session.exec("BEGIN", deadline);
    try {
        session.exec(
            ("SELECT pg_advisory_xact_lock(" + std::to_string(migrationLock) + ")").c_str(),
            deadline);
        session.exec("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)",
                     deadline);
        const auto version = integer(
            session.exec("SELECT coalesce(max(version), 0) FROM schema_version", deadline).get(), 0,
            0);
        if (version > schemaVersion) {
            session.exec("ROLLBACK", deadline);
            return "the database was made by a newer server";
        }
        if (version < schemaVersion)
            session.exec(schema, deadline);
        session.exec("COMMIT", deadline);
    } catch (const Failure& failure) {
        if (!failure.broken)
            session.exec("ROLLBACK", deadline);
        throw;
    }
    return {};
}

} // namespace

PostgresReadingStore::Reader::~Reader() = default;

PostgresReadingStore::PostgresReadingStore(std::string conninfo, int readers,
                                           std::chrono::milliseconds timeout)
    : conninfo_(std::move(conninfo)), timeout_(timeout), readers_(std::max(1, readers)) {}

PostgresReadingStore::~PostgresReadingStore() {
    committer_.reset();
}

Clock::time_point PostgresReadingStore::deadlineFromNow() const {
    const Clock::time_point own = Clock::now() + timeout_ + clientGrace;
    const auto caller = CallDeadline::current();
    return caller ? std::min(own, *caller) : own;
}

ReadingStore::Opened PostgresReadingStore::open(const std::string& url, int readers,
                                                std::chrono::milliseconds timeout) {
    std::unique_ptr<PostgresReadingStore> store(
        new PostgresReadingStore(withDefaults(url, timeout), readers, timeout));
    try {
        // The schema may wait for another server's start; connecting, for a slow database.
        const Clock::time_point deadline =
            Clock::now() +
            std::max<std::chrono::milliseconds>(timeout * 4, std::chrono::seconds(30));
        store->writer_ = std::make_unique<Session>(store->conninfo_, deadline);
        if (std::string error = migrate(*store->writer_, deadline); !error.empty())
            return Opened{nullptr, error};
        // Every reader needs a connection slot: refused now, with the numbers, rather than
        // failing (and restarting) for ever.
        const Result room = store->writer_->exec(roomSql, deadline);
        const auto most = integer(room.get(), 0, 0), reserved = integer(room.get(), 0, 1),
                   used = integer(room.get(), 0, 2);
        const auto free = most - reserved - used;
        if (store->readers_.size() > free)
            return Opened{nullptr,
                          "the database takes " + std::to_string(std::max<long long>(0, free)) +
                              " more connections (max_connections " + std::to_string(most) + ", " +
                              std::to_string(reserved) + " reserved, " + std::to_string(used) +
                              " in use) but [database] connections=" +
                              std::to_string(store->readers_.size() + 1) + " needs " +
                              std::to_string(store->readers_.size()) +
                              " more: lower connections, or raise max_connections to at least "
                              "the servers x connections + " +
                              std::to_string(reserved) + " and what else connects",
                          true};
        for (int i = 0; i < store->readers_.size(); ++i)
            store->readers_.at(i).session = std::make_unique<Session>(store->conninfo_, deadline);
    } catch (const Failure& e) {
        return Opened{nullptr, std::string("cannot use the database: ") + e.what(),
                      e.tooManyConnections};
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
                                       Clock::time_point deadline, Use&& use) {
    if (Clock::now() >= deadline)
        return false;
    bool broken = false;
    std::string error;
    try {
        if (!session) {
            if (!mayConnect())
                return false;
            session = std::make_unique<Session>(conninfo_, deadline);
        }
        use(*session);
        if (!reachable_.exchange(true))
            std::fprintf(stderr, "store: the database answers again\n");
        slowLogged_ = false;
        return true;
    } catch (const Failure& e) {
        broken = e.broken;
        error = e.what();
    } catch (const std::exception& e) {
        error = e.what();
    }
    // A connection that broke is made again next time; one that refused a statement is
    // still good. Only the first failure of a spell is worth a line.
    if (broken)
        session.reset();
    const bool timedOut = Clock::now() >= deadline;
    if (timedOut ? !slowLogged_.exchange(true) : (!broken || reachable_.exchange(false)))
        std::fprintf(stderr, "store: %s failed: %s\n", what, error.c_str());
    return false;
}

void PostgresReadingStore::submit(Reading reading, std::int64_t arrivalUnixSeconds,
                                  std::function<void(bool)> done) {
    committer_->submit(PendingWrite{std::move(reading), arrivalUnixSeconds, std::move(done)});
}

std::vector<bool> PostgresReadingStore::commit(const std::vector<PendingWrite>& group) {
    // The group, and the retries of its writes, share one deadline: the time-out from the
    // arrival of its oldest write, so that none is answered later than that.
    Clock::time_point oldest = Clock::now();
    for (const PendingWrite& write : group)
        oldest = std::min(oldest, write.queued);
    const Clock::time_point deadline = oldest + timeout_ + clientGrace;
    // One statement outside a transaction block is a transaction of its own: durable once
    // it has returned.
    const bool stored = withSession(writer_, "a write", deadline, [&](Session& session) {
        insertGroup(session, group, deadline);
    });
    if (stored)
        return std::vector<bool>(group.size(), true);
    // With the connection gone or the time up the others would fail alike; else one write (or
    // a deadlock with another server writing the same installations) failed the group: each
    // on its own, in what is left of the time.
    std::vector<bool> each(group.size(), false);
    if (group.size() == 1 || !writer_)
        return each;
    for (std::size_t i = 0; i < group.size() && writer_ && Clock::now() < deadline; ++i)
        each[i] = withSession(writer_, "a write", deadline, [&](Session& session) {
            insertGroup(session, std::span(group).subspan(i, 1), deadline);
        });
    return each;
}

bool PostgresReadingStore::visitLatest(int count,
                                       const std::function<void(const StoredReadingView&)>& row) {
    const Clock::time_point deadline = deadlineFromNow();
    return readers_.with([&](Reader& reader) {
        return withSession(reader.session, "a read", deadline, [&](Session& session) {
            const std::string limit[] = {std::to_string(count)};
            const Result rows = session.execPrepared("latest", limit, deadline);
            for (int r = 0; r < PQntuples(rows.get()); ++r)
                row(StoredReadingView{value(rows.get(), r, 0), value(rows.get(), r, 1),
                                      value(rows.get(), r, 2), value(rows.get(), r, 3),
                                      integer(rows.get(), r, 4)});
        });
    });
}

bool PostgresReadingStore::changeStamp(std::string& stamp) {
    const Clock::time_point deadline = deadlineFromNow();
    return readers_.with([&](Reader& reader) {
        return withSession(reader.session, "a read", deadline, [&](Session& session) {
            stamp = value(session.execPrepared("stamp", {}, deadline).get(), 0, 0);
        });
    });
}

bool PostgresReadingStore::visitAll(const std::function<void(const Reading&, std::int64_t)>& row) {
    const Clock::time_point deadline = Clock::now() + jobDeadline;
    return readers_.with([&](Reader& reader) {
        return withSession(reader.session, "a read", deadline, [&](Session& session) {
            // A cursor would spare the memory; an export is a rare job, run by hand.
            const Result rows = session.execPrepared("all", {}, deadline);
            Reading reading;
            for (int r = 0; r < PQntuples(rows.get()); ++r) {
                reading = Reading{
                    std::string(value(rows.get(), r, 0)), std::string(value(rows.get(), r, 1)),
                    std::string(value(rows.get(), r, 2)), std::string(value(rows.get(), r, 3)),
                    std::string(value(rows.get(), r, 4))};
                row(reading, integer(rows.get(), r, 5));
            }
        });
    });
}

std::string PostgresReadingStore::importFrom(ReadingStore& source) {
    std::unique_ptr<Session> session;
    std::string error;
    const Clock::time_point deadline = Clock::now() + jobDeadline;
    const bool done = withSession(session, "the import", deadline, [&](Session& s) {
        s.exec("BEGIN", deadline);
        try {
            // No server writes while the copy runs, and none can slip in before the check.
            s.exec("LOCK TABLE readings IN EXCLUSIVE MODE", deadline);
            if (value(s.exec("SELECT EXISTS (SELECT 1 FROM readings)", deadline).get(), 0, 0) ==
                "t") {
                error = "the database already holds readings";
                s.exec("ROLLBACK", deadline);
                return;
            }
            // In groups of a thousand, each one statement, kept in the source's order.
            std::vector<PendingWrite> rows;
            const bool read = source.visitAll([&](const Reading& reading, std::int64_t ts) {
                rows.push_back(PendingWrite{reading, ts, {}});
                if (rows.size() == 1000) {
                    insertGroup(s, rows, deadline);
                    rows.clear();
                }
            });
            if (!read) {
                error = "cannot read the readings to import";
                s.exec("ROLLBACK", deadline);
                return;
            }
            insertGroup(s, rows, deadline);
            s.exec("COMMIT", deadline);
        } catch (const Failure& failure) {
            if (!failure.broken)
                s.exec("ROLLBACK", deadline);
            throw;
        }
    });
    if (!done && error.empty())
        error = "cannot store the readings";
    return error;
}

} // namespace maker
