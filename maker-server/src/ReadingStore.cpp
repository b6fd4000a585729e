#include "ReadingStore.h"

#include "PostgresReadingStore.h"
#include "SqliteReadingStore.h"

#include <condition_variable>
#include <mutex>

namespace maker {

namespace {
thread_local std::optional<std::chrono::steady_clock::time_point> callDeadline;
}

ReadingStore::CallDeadline::CallDeadline(std::chrono::steady_clock::time_point at)
    : previous_(callDeadline) {
    callDeadline = previous_ ? std::min(*previous_, at) : at;
}

ReadingStore::CallDeadline::~CallDeadline() {
    callDeadline = previous_;
}

std::optional<std::chrono::steady_clock::time_point> ReadingStore::CallDeadline::current() {
    return callDeadline;
}

bool ReadingStore::isPostgres(const std::string& database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::string ReadingStore::describe(const std::string& database) {
    if (!isPostgres(database))
        return database;
    // postgresql://user:password@host:port/name?options: the user, the password and the
    // options (which may hold a password too) are left out.
    const auto scheme = database.find("://") + 3;
    const auto query = database.find('?', scheme);
    const auto at = database.rfind('@', query);
    const auto from = at == std::string::npos || at < scheme ? scheme : at + 1;
    return database.substr(0, scheme) + database.substr(from, query - from);
}

ReadingStore::Opened ReadingStore::open(const std::string& database, int readers,
                                        std::chrono::milliseconds timeout) {
    if (isPostgres(database))
        return PostgresReadingStore::open(database, readers, timeout);
    return SqliteReadingStore::open(database);
}

bool ReadingStore::add(const Reading& reading, std::int64_t arrivalUnixSeconds) {
    std::mutex mutex;
    std::condition_variable finished;
    std::optional<bool> stored;
    submit(reading, arrivalUnixSeconds, [&](bool ok) {
        // Notified under the lock: once it is released, this frame may be gone.
        std::lock_guard lock(mutex);
        stored = ok;
        finished.notify_one();
    });
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return stored.has_value(); });
    return *stored;
}

std::optional<std::vector<StoredReading>> ReadingStore::latest(int count) {
    std::vector<StoredReading> rows;
    const bool read = visitLatest(count, [&](const StoredReadingView& r) {
        rows.push_back(StoredReading{std::string(r.conditions), std::string(r.location),
                                     std::string(r.temperature), std::string(r.humidity), r.ts});
    });
    if (!read)
        return std::nullopt;
    return rows;
}

} // namespace maker
