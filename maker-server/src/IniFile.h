#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace maker {

// "[section]" headers and "key=value" lines; ";" or "#" starts a comment line. Values are
// trimmed and taken literally (no inline comments, no quotes), so a key list or an ad id
// never loses a character to the parser.
class IniFile {
public:
    struct Entry {
        std::string value;
        int line = 0;
    };
    using Section = std::map<std::string, Entry, std::less<>>;

    struct Parsed;
    static Parsed parse(std::string_view text);

    const std::map<std::string, Section, std::less<>>& sections() const { return sections_; }
    const Entry* find(std::string_view section, std::string_view key) const;

private:
    std::map<std::string, Section, std::less<>> sections_;
};

struct IniFile::Parsed {
    std::optional<IniFile> file;
    std::string error; // "line N: ..." when the text is not an ini file
};

} // namespace maker
