#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace maker {

// One prepared statement, finalized with its owner. Values are always bound, never spliced
// into the SQL text, so nothing a client sends can change what a statement does.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return statement_ != nullptr; }

    bool bind(int index, std::string_view text);
    bool bind(int index, std::int64_t number);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Clears bindings and makes the statement ready to run again.
    void reset();

    std::string text(int column) const;
    // The column's bytes in the statement's own buffer: valid until the next step or reset.
    std::string_view view(int column) const;
    std::int64_t integer(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace maker
