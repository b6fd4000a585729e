#pragma once

#include "Reading.h"
#include "SqliteStatement.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace maker {

// The readings on disk: the newest reading of each installation, in SQLite's write-ahead
// log with full syncs, so that a write that has been acknowledged survives a killed process
// or a power cut. One connection writes, another reads, so that reads do not wait behind the
// sync of a write. Writes that arrive while one is being synced are committed together in
// the next transaction (one sync for the group), and each caller returns only once its own
// write is durable. Safe to call from several threads.
class ReadingStore {
public:
    struct Opened {
        std::unique_ptr<ReadingStore> store;
        std::string error;
    };
    static Opened open(const std::string& path);
    ~ReadingStore();

    // Stores the reading as its installation's newest; true once it is durable.
    bool add(const Reading& reading, std::int64_t arrivalUnixSeconds);
    // The newest reading of each installation, newest first, at most count of them;
    // nothing when the database cannot be read.
    std::optional<std::vector<StoredReading>> latest(int count);

private:
    struct Connection {
        sqlite3* db = nullptr;
        ~Connection();
    };

    struct PendingWrite {
        const Reading* reading;
        std::int64_t arrival;
        bool done = false;
        bool stored = false;
    };

    ReadingStore() = default;
    // Stores a group in one transaction; when that fails, each write on its own, so that
    // one write that cannot be stored does not take the others with it.
    std::vector<bool> commit(const std::vector<PendingWrite*>& group);
    bool insert(const PendingWrite& write);

    Connection writer_;
    Connection reader_;
    std::mutex queueMutex_;
    std::condition_variable groupDone_;
    std::vector<PendingWrite*> queue_;
    bool committing_ = false;
    std::mutex readMutex_;
    SqliteStatement insert_;
    SqliteStatement begin_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
    SqliteStatement select_;
};

} // namespace maker
