#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the text tables that the built-in data is written in: one row a line, fields between
// " | ", "-" for an empty field, "[title]" lines opening a section, blank lines ignored.
class BarTable {
public:
    struct Row {
        int line = 0;
        std::string section;
        std::vector<std::string> fields;
    };

    static std::vector<Row> rows(std::string_view text);
    // ";"-separated entries of a field.
    static std::vector<std::string> list(const std::string& field);
    static std::optional<double> number(const std::string& field);
    // "+05:30" or "-03:30" as minutes.
    static std::optional<int> offsetMinutes(const std::string& field);
};
