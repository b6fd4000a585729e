#pragma once

#include "ConnectionPool.h"
#include "GroupCommitter.h"
#include "ReadingStore.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace maker {

// The readings in a PostgreSQL database that several server processes share. Writes are
// committed in groups on one connection of the committer's thread; reads use a pool of
// connections, one for each thread that serves requests. A connection that breaks is
// dropped and made again when next needed, so the store fails its requests while the
// database is away and serves again once it is back, without a restart.
//
// Every call goes through libpq's asynchronous interface and waits with poll() up to a
// deadline of its own (the time-out from the call's start, a group's from its oldest write's
// arrival, or the caller's CallDeadline): past it the statement is cancelled and the
// connection dropped, so that a database that has stopped answering (its processes frozen,
// the network gone after a query was sent) holds no request longer than the time-out.
class PostgresReadingStore : public ReadingStore {
public:
    using Clock = std::chrono::steady_clock;

    static Opened open(const std::string& url, int readers,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    ~PostgresReadingStore() override;

    void submit(Reading reading, std::int64_t arrivalUnixSeconds,
                std::function<void(bool)> done) override;
    bool visitLatest(int count, const std::function<void(const StoredReadingView&)>& row) override;
    bool readsWait() const override { return true; }
    // The snapshot of the database's transactions: it moves on whenever any transaction that
    // wrote has ended, whichever process ran it.
    bool changeStamp(std::string& stamp) override;
    bool visitAll(const std::function<void(const Reading&, std::int64_t ts)>& row) override;
    std::string importFrom(ReadingStore& source) override;

    struct Session;

private:
    struct Reader {
        std::unique_ptr<Session> session;
        ~Reader();
    };

    PostgresReadingStore(std::string conninfo, int readers, std::chrono::milliseconds timeout);
    std::vector<bool> commit(const std::vector<PendingWrite>& group);
    // Runs use(session) by `deadline`, connecting first when needed; false when the database
    // failed it or did not answer in time. A session whose connection broke, or that was
    // given up on, is dropped.
    template <typename Use>
    bool withSession(std::unique_ptr<Session>& session, const char* what,
                     Clock::time_point deadline, Use&& use);
    // The deadline of a call that starts now.
    Clock::time_point deadlineFromNow() const;

    std::string conninfo_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<Session> writer_;
    ConnectionPool<Reader> readers_;
    // While the database does not answer, one thread at a time tries to connect, at most
    // every retryDelay; the others fail at once rather than hold their loops.
    bool mayConnect();
    std::atomic<bool> reachable_ = true;
    std::atomic<bool> slowLogged_ = false;
    std::atomic<std::int64_t> nextAttempt_ = 0; // steady clock, nanoseconds
    std::optional<GroupCommitter> committer_;
};

} // namespace maker
