#pragma once

#include "Reading.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace maker {

// Where the readings live: the newest reading of each installation, each write durable (a
// committed transaction) before it is reported stored. Two engines: an SQLite file, for one
// server process, and PostgreSQL, which several server processes can share. Safe to call
// from several threads.
class ReadingStore {
public:
    // While one is alive, the store's calls on this thread are given up at `at` if that comes
    // before their own time-out: a request that waited for a thread spends none of it twice.
    class CallDeadline {
    public:
        explicit CallDeadline(std::chrono::steady_clock::time_point at);
        ~CallDeadline();
        CallDeadline(const CallDeadline&) = delete;
        CallDeadline& operator=(const CallDeadline&) = delete;
        static std::optional<std::chrono::steady_clock::time_point> current();

    private:
        std::optional<std::chrono::steady_clock::time_point> previous_;
    };

    struct Opened {
        std::unique_ptr<ReadingStore> store;
        std::string error;
        // The database works but cannot take these settings (too few connections left for
        // them): no restart will help.
        bool settingsWrong = false;
    };
    // A postgresql:// (or postgres://) URL opens PostgreSQL, with a pool of `readers`
    // connections for reads; anything else is the path of an SQLite file. The schema is
    // created or brought up to date first.
    // Every call to PostgreSQL is given up after `timeout` (a statement, a connection, a
    // group of writes with its retries), whether the database refuses it or is silent.
    static Opened open(const std::string& database, int readers = 4,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    static bool isPostgres(const std::string& database);
    // What messages may show of a database: a URL without its password.
    static std::string describe(const std::string& database);

    // Every write submitted is committed (or failed) and reported before the store closes.
    virtual ~ReadingStore() = default;

    // Queues the reading as its installation's newest; `done` is called once, on the store's
    // thread, with true once it is durable.
    virtual void submit(Reading reading, std::int64_t arrivalUnixSeconds,
                        std::function<void(bool)> done) = 0;
    // The same, waiting for the outcome.
    bool add(const Reading& reading, std::int64_t arrivalUnixSeconds);

    // Hands the newest reading of each installation to `row`, newest first, at most count of
    // them; false when the database cannot be read (some rows may have been handed over).
    virtual bool visitLatest(int count,
                             const std::function<void(const StoredReadingView&)>& row) = 0;
    // The same rows, copied; nothing when the database cannot be read.
    std::optional<std::vector<StoredReading>> latest(int count);

    // Whether a read waits on the network (a database on another host): such reads are
    // better served off the event loops.
    virtual bool readsWait() const = 0;

    // Writes by other processes show in this text: it changes whenever one may have changed
    // the readings since it was last asked for. Always the same for a store that only this
    // process writes. False when the database cannot be reached.
    virtual bool changeStamp(std::string& stamp) = 0;

    // Every reading with its installation, oldest first; false when they cannot be read.
    virtual bool visitAll(const std::function<void(const Reading&, std::int64_t ts)>& row) = 0;
    // Copies every reading of `source` into this store, in their order and in one
    // transaction; refused when this store holds readings already. An error, or nothing.
    virtual std::string importFrom(ReadingStore& source) = 0;
};

} // namespace maker
