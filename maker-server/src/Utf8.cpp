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
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        // C1, U+0080 to U+009F (U+0085, the next line, among them): 0xC2 then 0x80-0x9F.
        if (byte == 0xC2 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80)
            return true;
    }
    return false;
}

namespace {

// The length of the white space (a space of any width, no control) that starts `text`, or 0.
std::size_t spaceAt(std::string_view text) {
    const auto at = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    };
    if (at(0) == 0x20)
        return 1;
    if (at(0) == 0xC2 && at(1) == 0xA0) // U+00A0
        return 2;
    if (at(0) == 0xE1 && at(1) == 0x9A && at(2) == 0x80) // U+1680
        return 3;
    if (at(0) == 0xE2 && at(1) == 0x80 &&
        (at(2) <= 0x8B || at(2) == 0xA8 || at(2) == 0xA9 ||
         at(2) == 0xAF)) // U+2000-200B, 2028, 2029, 202F
        return 3;
    if (at(0) == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) // U+205F
        return 3;
    if (at(0) == 0xE3 && at(1) == 0x80 && at(2) == 0x80) // U+3000
        return 3;
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) // U+FEFF
        return 3;
    return 0;
}

} // namespace

bool Utf8::isOnlySpaces(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = spaceAt(text);
        if (n == 0)
            return false;
        text.remove_prefix(n);
    }
    return true;
}

} // namespace maker
