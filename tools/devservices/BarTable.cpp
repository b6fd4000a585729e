/*
 * Turns table text into rows of trimmed fields, and single fields into lists, numbers or offsets.
 * rows() walks the text once and copies the current section title and line number into each row.
 * The other functions keep no state and work on one field at a time.
 */
#include "BarTable.h"

#include <charconv>

namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

std::vector<BarTable::Row> BarTable::rows(std::string_view text) {
    std::vector<Row> rows;
    std::string section;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string line = trimmed(text.substr(0, end));
        // Without a newline this was the last line, and emptying the view ends the loop; end + 1
        // would wrap to 0 and read the same text for ever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank lines and titles are skipped, so a row holds its 1-based line in
        // the text.
        ++lineNumber;
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        Row row{lineNumber, section, {}};
        std::string_view rest = line;
        // A line with n bars gives n + 1 fields: "a | - |" gives "a" and two empty ones.
        while (true) {
            const auto bar = rest.find('|');
            std::string field = trimmed(rest.substr(0, bar));
            row.fields.push_back(field == "-" ? std::string{} : field);
            if (bar == std::string_view::npos)
                break;
            rest = rest.substr(bar + 1);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> BarTable::list(const std::string& field) {
    std::vector<std::string> entries;
    std::string_view rest = field;
    while (!rest.empty()) {
        const auto semicolon = rest.find(';');
        std::string entry = trimmed(rest.substr(0, semicolon));
        // Empty entries are dropped, unlike empty fields in rows(): "a;;b;" gives "a" and "b".
        if (!entry.empty())
            entries.push_back(std::move(entry));
        if (semicolon == std::string_view::npos)
            break;
        rest = rest.substr(semicolon + 1);
    }
    return entries;
}

std::optional<double> BarTable::number(const std::string& field) {
    double value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    // The whole field must be used up, so "12x" is refused.
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

std::optional<int> BarTable::offsetMinutes(const std::string& field) {
    if (field.size() != 6 || (field[0] != '+' && field[0] != '-') || field[3] != ':')
        return std::nullopt;
    int hours = 0;
    int minutes = 0;
    const char* text = field.data();
    if (std::from_chars(text + 1, text + 3, hours).ptr != text + 3 ||
        std::from_chars(text + 4, text + 6, minutes).ptr != text + 6 || hours > 14 || minutes > 59)
        return std::nullopt;
    // The sign applies to the whole sum: "-03:30" is -(180 + 30) = -210.
    const int total = hours * 60 + minutes;
    return field[0] == '-' ? -total : total;
}
