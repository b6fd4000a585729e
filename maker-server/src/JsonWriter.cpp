/*
 * Appends JSON to one string in the order of the calls, with a stack of flags that tells for each
 * open object or array whether it already has an item. Keys, values and opening brackets first
 * pass through one separator step, which decides on the comma from that stack. The caller must
 * close what it opens and follow each key with one value.
 */
#include "JsonWriter.h"

namespace maker {

void JsonWriter::separate() {
    // In {"a":1,"b":2} the value 1 follows a key and takes no comma, while the key "b" finds the
    // object's flag set and gets one.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasItems_.empty()) {
        if (hasItems_.back())
            out_.push_back(',');
        hasItems_.back() = true;
    }
}

JsonWriter& JsonWriter::beginObject() {
    // Must come before the push: the comma belongs to the enclosing level, not the new one.
    separate();
    out_.push_back('{');
    hasItems_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_.push_back('}');
    hasItems_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_.push_back('[');
    hasItems_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_.push_back(']');
    hasItems_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    appendQuoted(out_, name);
    out_.push_back(':');
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    appendQuoted(out_, text);
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    separate();
    out_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    separate();
    out_ += json;
    return *this;
}

void JsonWriter::appendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    escaped(text, [&](std::string_view piece) { out += piece; });
    out.push_back('"');
}

std::string_view JsonWriter::escape(unsigned char byte, char (&room)[6]) {
    static constexpr char digits[] = "0123456789abcdef";
    switch (byte) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        room[0] = '\\';
        room[1] = 'u';
        room[2] = '0';
        room[3] = '0';
        room[4] = digits[byte >> 4];
        room[5] = digits[byte & 0x0F];
        // The view points into the caller's buffer, so it must be used before that buffer goes.
        return std::string_view(room, 6);
    }
}

} // namespace maker
