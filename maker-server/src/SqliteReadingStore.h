#pragma once

#include "ConnectionPool.h"
#include "GroupCommitter.h"
#include "ReadingStore.h"
#include "SqliteStatement.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace maker {

// The readings in one SQLite file, in its write-ahead log with full syncs, so that a write
// that has been acknowledged survives a killed process or a power cut. One connection
// writes, on the committer's thread; reads go to a few connections of their own, so that
// they never wait behind a sync, nor for each other. Only this process writes the file.
class SqliteReadingStore : public ReadingStore {
public:
    static Opened open(const std::string& path);
    ~SqliteReadingStore() override;

    void submit(Reading reading, std::int64_t arrivalUnixSeconds,
                std::function<void(bool)> done) override;
    bool visitLatest(int count, const std::function<void(const StoredReadingView&)>& row) override;
    bool readsWait() const override { return false; }
    bool changeStamp(std::string& stamp) override;
    bool visitAll(const std::function<void(const Reading&, std::int64_t ts)>& row) override;
    std::string importFrom(ReadingStore& source) override;

    static constexpr int readers = 4;

private:
    struct Connection {
        sqlite3* db = nullptr;
        Connection() = default;
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection();
    };

    struct Reader {
        Connection connection;
        SqliteStatement select;
        SqliteStatement all;
    };

    SqliteReadingStore() : readers_(readers) {}
    // Stores a group in one transaction; when that fails, each write on its own, so that
    // one write that cannot be stored does not take the others with it.
    std::vector<bool> commit(const std::vector<PendingWrite>& group);

    std::string path_;
    Connection writer_;
    SqliteStatement insert_;
    SqliteStatement begin_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
    ConnectionPool<Reader> readers_;
    std::optional<GroupCommitter> committer_;
};

} // namespace maker
