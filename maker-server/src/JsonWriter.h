#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace maker {

// Writes compact JSON. Commas are placed by the writer, so callers cannot produce a list
// that a strict parser refuses. Text must be valid UTF-8; it is copied as is apart from the
// escapes JSON requires.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(std::int64_t number);
    // Inserts an already written JSON value (a cached fragment).
    JsonWriter& raw(std::string_view json);

    const std::string& text() const { return out_; }

    static void appendQuoted(std::string& out, std::string_view text);

    // Hands the text to `append` in the pieces of a JSON string's inside: the runs that need
    // no escape as they are, and the escape of each byte that needs one.
    template <class Append> static void escaped(std::string_view text, Append append) {
        std::size_t plain = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 0x20 && byte != '"' && byte != '\\')
                continue;
            if (i > plain)
                append(text.substr(plain, i - plain));
            plain = i + 1;
            char room[6];
            append(escape(byte, room));
        }
        if (plain < text.size())
            append(text.substr(plain));
    }

private:
    // The escape of a quote, a backslash or a control character; `room` holds \u00XX.
    static std::string_view escape(unsigned char byte, char (&room)[6]);
    void separate();

    std::string out_;
    std::vector<bool> hasItems_;
    bool afterKey_ = false;
};

} // namespace maker
