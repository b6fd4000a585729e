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

private:
    void separate();

    std::string out_;
    std::vector<bool> hasItems_;
    bool afterKey_ = false;
};

} // namespace maker
