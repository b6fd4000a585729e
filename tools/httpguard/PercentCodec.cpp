/*
 * Turns percent-encoded text into bytes and back, one pass per call and with no state kept between
 * calls. Both decoders build a new string and rely on the same digit lookup, whose -1 marks a bad
 * escape: the strict one then gives up the whole text, the lenient one copies the "%" and goes on.
 * The encoder appends to the caller's string instead.
 */
#include "PercentCodec.h"

#include <array>

namespace httpguard {

int PercentCodec::hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> PercentCodec::decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: "%41" passes at i = 0 with size 3, "%4" does
            // not.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%2B" gives 2 * 16 + 11 = 43, a literal "+" that the plusIsSpace branch never sees.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string PercentCodec::decodeLenient(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The length test comes first to keep both reads in bounds. After a bad escape only the
        // "%" is consumed, so "%%41" becomes "%A".
        if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void PercentCodec::appendEncoded(std::string& out, std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    static constexpr auto kept = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[std::size_t(c)] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                    (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                    c == '~';
        return table;
    }();
    // Sized exactly first, so that the text is written with no checks and at most one
    // allocation.
    std::size_t size = 0;
    for (const char c : text)
        size += kept[static_cast<unsigned char>(c)] ? 1 : 3;
    const std::size_t start = out.size();
    // This may reallocate, so text must not view out's own characters.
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

} // namespace httpguard
