/*
 * Keeps one SQLite statement handle from prepare to finalize: a caller binds values, steps, reads
 * columns, then resets for another run. A failed prepare leaves a null handle, which isValid()
 * reports, and a move leaves null in its source, so two owners never finalize the same handle.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace maker {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this check a self-move would finalize the handle and then keep the dangling pointer.
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

bool SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT has SQLite copy the text, so the caller's buffer may go before step() runs.
    return sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, std::int64_t number) {
    return sqlite3_bind_int64(statement_, index, number) == SQLITE_OK;
}

int SqliteStatement::step() {
    return sqlite3_step(statement_);
}

void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    // sqlite3_reset alone keeps the bound values, which would carry over into the next run.
    sqlite3_clear_bindings(statement_);
}

std::string SqliteStatement::text(int column) const {
    return std::string(view(column));
}

std::string_view SqliteStatement::view(int column) const {
    const auto* bytes = sqlite3_column_text(statement_, column);
    // Asked for after the text, since sqlite3_column_text may convert the value and so change its
    // byte count.
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string_view(reinterpret_cast<const char*>(bytes),
                                    static_cast<std::size_t>(size))
                 : std::string_view();
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

} // namespace maker
