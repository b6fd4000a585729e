#pragma once

#include "Reading.h"
#include "SqliteStatement.h"

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace maker {

// The readings on disk: the newest reading of each installation, in SQLite's write-ahead
// log with full syncs, so that a write that has been acknowledged survives a killed process
// or a power cut. One connection writes, on a thread of the store's own: the writes that
// arrive while one group is being synced are committed together in the next transaction
// (one sync for the group), and each is reported only once it is durable. Reads go to a
// few connections of their own, so that they never wait behind a sync, nor for each other.
// Safe to call from several threads.
class ReadingStore {
public:
    struct Opened {
        std::unique_ptr<ReadingStore> store;
        std::string error;
    };
    static Opened open(const std::string& path);
    // Every write submitted is committed (or failed) and reported before the store closes.
    ~ReadingStore();

    // Queues the reading as its installation's newest; `done` is called once, on the store's
    // thread, with true once it is durable.
    void submit(Reading reading, std::int64_t arrivalUnixSeconds, std::function<void(bool)> done);
    // The same, waiting for the outcome.
    bool add(const Reading& reading, std::int64_t arrivalUnixSeconds);

    // Hands the newest reading of each installation to `row`, newest first, at most count of
    // them; false when the database cannot be read (some rows may have been handed over).
    bool visitLatest(int count, const std::function<void(const StoredReadingView&)>& row);
    // The same rows, copied; nothing when the database cannot be read.
    std::optional<std::vector<StoredReading>> latest(int count);

    static constexpr int readers = 4;

private:
    struct Connection {
        sqlite3* db = nullptr;
        ~Connection();
    };

    struct PendingWrite {
        Reading reading;
        std::int64_t arrival;
        std::function<void(bool)> done;
    };

    struct Reader {
        std::mutex mutex;
        Connection connection;
        SqliteStatement select;
    };

    ReadingStore() = default;
    void commitLoop();
    // Stores a group in one transaction; when that fails, each write on its own, so that
    // one write that cannot be stored does not take the others with it.
    std::vector<bool> commit(const std::vector<PendingWrite>& group);
    bool insert(const PendingWrite& write);
    Reader& freeReader();

    Connection writer_;
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::vector<PendingWrite> queue_;
    bool stopping_ = false;
    SqliteStatement insert_;
    SqliteStatement begin_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
    std::array<Reader, readers> readers_;
    std::thread committer_;
};

} // namespace maker
