#pragma once

#include "ConnectionPool.h"
#include "GroupCommitter.h"
#include "ReadingStore.h"

#include <atomic>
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
class PostgresReadingStore : public ReadingStore {
public:
    static Opened open(const std::string& url, int readers);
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

private:
    struct Session;
    struct Reader {
        std::unique_ptr<Session> session;
        ~Reader();
    };

    PostgresReadingStore(std::string conninfo, int readers);
    std::vector<bool> commit(const std::vector<PendingWrite>& group);
    // Runs use(session), connecting first when needed; false when the database failed it. A
    // session whose connection broke is dropped.
    template <typename Use>
    bool withSession(std::unique_ptr<Session>& session, const char* what, Use&& use);

    std::string conninfo_;
    std::unique_ptr<Session> writer_;
    ConnectionPool<Reader> readers_;
    // While the database does not answer, one thread at a time tries to connect, at most
    // every retryDelay; the others fail at once rather than hold their loops.
    bool mayConnect();
    std::atomic<bool> reachable_ = true;
    std::atomic<std::int64_t> nextAttempt_ = 0; // steady clock, nanoseconds
    std::optional<GroupCommitter> committer_;
};

} // namespace maker
