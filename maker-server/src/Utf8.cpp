/*
 * Walks the text one sequence at a time: the lead byte gives the length, then the bytes after it
 * are checked, and one bad sequence refuses the whole text. The search for control characters is a
 * separate scan of single bytes.
 */
#include "Utf8.h"

namespace maker {

namespace {

// Length of the sequence that starts with this byte, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte leads begin at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::optional<std::size_t> Utf8::codePoints(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = sequenceLength(lead);
        // Keeps text[i + k] below in bounds: "abc\xC3" stops here, as 3 + 2 exceeds its 4 bytes.
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k)
            if (!isContinuation(static_cast<unsigned char>(text[i + k])))
                return std::nullopt;
        if (length >= 3) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // Overlong three- and four-byte forms, surrogates, and beyond U+10FFFF.
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
                (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
                return std::nullopt;
        }
        i += static_cast<std::size_t>(length);
        ++count;
    }
    return count;
}

bool Utf8::hasControl(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

} // namespace maker
