#pragma once

#include "Reading.h"
#include "SqliteStatement.h"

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
// sync of a write. Safe to call from several threads.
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

    ReadingStore() = default;

    Connection writer_;
    Connection reader_;
    std::mutex writeMutex_;
    std::mutex readMutex_;
    SqliteStatement insert_;
    SqliteStatement select_;
};

} // namespace maker
