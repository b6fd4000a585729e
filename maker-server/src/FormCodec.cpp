/*
 * Reads form bodies into a map and writes texts back as percent-encoded ones. decode() splits the
 * body at "&" and each pair at its first "=", then has decodeComponent() undo the escapes; the
 * first fault drops all the fields read so far. On the way out, encode() and encodePairs() both
 * rest on appendEncoded(). Bytes are handled one by one, and whether they form valid UTF-8 is not
 * checked.
 */
#include "FormCodec.h"

#include <algorithm>
#include <array>

namespace maker {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

} // namespace

std::optional<std::string> FormCodec::decodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" is refused here, while "%41" goes on to
            // give 4 * 16 + 1 = 65, an "A".
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

FormCodec::Decoded FormCodec::decode(std::string_view body) {
    FormFields fields;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return {std::nullopt, "a pair without \"=\""};
        // Decoded only after the split, so that an escaped separator stays part of the text:
        // "a%3Db=c" is the field "a=b" with the value "c".
        auto name = decodeComponent(pair.substr(0, equals));
        auto value = decodeComponent(pair.substr(equals + 1));
        if (!name || !value)
            return {std::nullopt, "a malformed percent escape"};
        if (name->empty())
            return {std::nullopt, "a pair without a name"};
        // Names are compared decoded, so "a=1&%61=2" gives "a" twice and is refused.
        if (!fields.emplace(std::move(*name), std::move(*value)).second)
            return {std::nullopt, "a field given twice"};
        start = end + 1;
        if (end + 1 == body.size())
            return {std::nullopt, "a pair without \"=\""}; // a trailing "&" ends on nothing
    }
    return {std::move(fields), {}};
}

std::string FormCodec::encode(std::string_view text, std::string_view prefix) {
    std::string out(prefix);
    appendEncoded(out, text);
    return out;
}

// `text` must not point into `out`, whose storage may move when it grows.
void FormCodec::appendEncoded(std::string& out, std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    static constexpr auto kept = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[std::size_t(c)] = isUnreserved(static_cast<unsigned char>(c));
        return table;
    }();
    // Sized exactly first, so that the text is written with no checks and at most one
    // allocation.
    std::size_t size = 0;
    // For "a b" this counts 1 + 3 + 1 = 5, the length of "a%20b". The cast matters where char is
    // signed: a byte above 127 would otherwise index before the table.
    for (const char c : text)
        size += kept[static_cast<unsigned char>(c)] ? 1 : 3;
    const std::size_t start = out.size();
    out.resize(start + size);
    char* at = out.data() + start;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (kept[byte]) {
            *at++ = c;
        } else {
            *at++ = '%';
            *at++ = digits[byte >> 4];
            *at++ = digits[byte & 0x0F];
        }
    }
}

std::string FormCodec::encodePairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        // Works as a test for the first pair because even an empty name and value leave a "="
        // behind.
        if (!out.empty())
            out.push_back('&');
        out += encode(name);
        out.push_back('=');
        out += encode(value);
    }
    return out;
}

} // namespace maker
