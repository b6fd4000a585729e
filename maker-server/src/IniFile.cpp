/*
 * Splits ini text into sections, each a map from key to its value and line number, in one pass
 * from top to bottom. The current section carries over from line to line, and the first malformed
 * line ends the parse with an error that names it and no file. Lookups then go by section and key,
 * and give null when either is absent.
 */
#include "IniFile.h"

namespace maker {

namespace {

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

IniFile::Parsed IniFile::parse(std::string_view text) {
    IniFile file;
    std::string section;
    int lineNumber = 0;
    std::size_t start = 0;
    // Text that ends in a newline, or is empty, yields one last empty line, which is skipped;
    // without that newline, start ends one past the size and stops the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNumber;
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3)
                return {std::nullopt, where + "a section header must be [name]"};
            section = std::string(trim(line.substr(1, line.size() - 2)));
            // Registers the section even if no key follows; a repeated header continues the
            // earlier one.
            file.sections_[section];
            continue;
        }
        // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c".
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            return {std::nullopt, where + "expected key=value"};
        const std::string key(trim(line.substr(0, equals)));
        if (key.empty())
            return {std::nullopt, where + "a key is missing before \"=\""};
        if (section.empty())
            return {std::nullopt, where + "a key outside any [section]"};
        const bool added =
            file.sections_[section]
                .emplace(key, Entry{std::string(trim(line.substr(equals + 1))), lineNumber})
                .second;
        if (!added)
            return {std::nullopt, where + "key " + key + " is given twice in [" + section + "]"};
    }
    return {std::move(file), {}};
}

const IniFile::Entry* IniFile::find(std::string_view section, std::string_view key) const {
    const auto s = sections_.find(section);
    if (s == sections_.end())
        return nullptr;
    const auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

} // namespace maker
