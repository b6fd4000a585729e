/*
 * Turns a place name into a key that can be compared byte for byte. Each code point is decoded
 * from UTF-8, then treated as a space, dropped, or folded to a plain small letter and appended.
 * One malformed sequence anywhere rejects the whole text, so a key is never built from part of a
 * name.
 */
#include "NameKey.h"

#include <cstdint>

namespace {

// Decodes one code point, or gives nullopt for a malformed, overlong or surrogate sequence.
std::optional<char32_t> decode(std::string_view text, std::size_t& at) {
    // The cast matters where char is signed: bytes from 0x80 up would turn negative and fail the
    // comparisons below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        // A continuation byte with no lead before it, or a byte from 0xF8 up, cannot start a
        // sequence.
        return std::nullopt;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is not read past it.
    if (at + length > text.size())
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: for ü, bytes C3 BC, 0x03 shifted by six and joined
        // with 0x3C gives 0xFC.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by sequence length. C0 80 decodes to 0 in two bytes, below 0x80, and is refused as
    // overlong.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    // The position moves only on success; after a failure it still points at the lead byte.
    at += length;
    return value;
}

// Does not check its argument: it relies on decode having refused surrogates and values above
// 0x10FFFF.
void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Both bounds are inclusive, and the base may be two letters, as for ß, which becomes "ss".
struct LatinRange {
    char32_t first;
    char32_t last;
    const char* base;
};

// Latin-1 Supplement and Latin Extended-A letters, by their base letters.
constexpr LatinRange latinLetters[] = {
    {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},   {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},
    {0xCC, 0xCF, "i"},   {0xD0, 0xD0, "d"},    {0xD1, 0xD1, "n"},   {0xD2, 0xD6, "o"},
    {0xD8, 0xD8, "o"},   {0xD9, 0xDC, "u"},    {0xDD, 0xDD, "y"},   {0xDE, 0xDE, "th"},
    {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},    {0xE6, 0xE6, "ae"},  {0xE7, 0xE7, "c"},
    {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},    {0xF0, 0xF0, "d"},   {0xF1, 0xF1, "n"},
    {0xF2, 0xF6, "o"},   {0xF8, 0xF8, "o"},    {0xF9, 0xFC, "u"},   {0xFD, 0xFD, "y"},
    {0xFE, 0xFE, "th"},  {0xFF, 0xFF, "y"},    {0x100, 0x105, "a"}, {0x106, 0x10D, "c"},
    {0x10E, 0x111, "d"}, {0x112, 0x11B, "e"},  {0x11C, 0x123, "g"}, {0x124, 0x127, "h"},
    {0x128, 0x131, "i"}, {0x132, 0x133, "ij"}, {0x134, 0x135, "j"}, {0x136, 0x138, "k"},
    {0x139, 0x142, "l"}, {0x143, 0x14B, "n"},  {0x14C, 0x151, "o"}, {0x152, 0x153, "oe"},
    {0x154, 0x159, "r"}, {0x15A, 0x161, "s"},  {0x162, 0x167, "t"}, {0x168, 0x173, "u"},
    {0x174, 0x175, "w"}, {0x176, 0x178, "y"},  {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"},
};

// Gives null outside the table, which includes plain ASCII and the signs × (0xD7) and ÷ (0xF7)
// that sit in gaps between the letters.
const char* latinBase(char32_t c) {
    for (const LatinRange& range : latinLetters)
        if (c >= range.first && c <= range.last)
            return range.base;
    return nullptr;
}

// Greek and Cyrillic capitals and accented vowels folded to plain small letters.
char32_t foldGreekCyrillic(char32_t c) {
    if (c >= 0x391 && c <= 0x3A9)
        return c + 0x20;
    // Final sigma joins the ordinary one because a capital sigma, 0x3A3, has already folded to
    // 0x3C3 wherever it stands in the word.
    switch (c) {
    case 0x386:
    case 0x3AC:
        return 0x3B1; // alpha
    case 0x388:
    case 0x3AD:
        return 0x3B5; // epsilon
    case 0x389:
    case 0x3AE:
        return 0x3B7; // eta
    case 0x38A:
    case 0x3AF:
        return 0x3B9; // iota
    case 0x38C:
    case 0x3CC:
        return 0x3BF; // omicron
    case 0x38E:
    case 0x3CD:
        return 0x3C5; // upsilon
    case 0x38F:
    case 0x3CE:
        return 0x3C9; // omega
    case 0x3C2:
        return 0x3C3; // final sigma
    case 0x401:
    case 0x451:
        return 0x435; // yo as ye
    default:
        break;
    }
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    // 0x401 never gets here; the switch has made it 0x435, where this shift would give 0x451.
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

// These vanish without leaving a space, so "St. John's" gives "st johns", and Nukuʻalofa and
// Nuku'alofa share one key.
bool isDropped(char32_t c) {
    return c == '\'' || c == '.' || c == '`' || c == 0x2018 || c == 0x2019 || c == 0x2BB ||
           c == 0x2BC || (c >= 0x300 && c <= 0x36F); // combining accents of decomposed text
}

// Hyphens count as spaces, so a hyphenated name and its spaced spelling get the same key.
bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '-' || c == 0xA0 ||
           c == 0x2010 || c == 0x2011;
}

} // namespace

// Empty text, or text of nothing but spaces and dropped marks, gives an empty key rather than
// nullopt.
std::optional<std::string> nameKey(std::string_view utf8) {
    std::string key;
    bool pendingSpace = false;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::optional<char32_t> decoded = decode(utf8, at);
        if (!decoded)
            return std::nullopt;
        char32_t c = *decoded;
        if (isSpace(c)) {
            // The space is held back until another character follows, so leading and trailing
            // spaces disappear and a run of them becomes one.
            pendingSpace = !key.empty();
            continue;
        }
        if (isDropped(c))
            continue;
        if (pendingSpace) {
            key += ' ';
            pendingSpace = false;
        }
        if (c >= 'A' && c <= 'Z') {
            key += static_cast<char>(c - 'A' + 'a');
        } else if (const char* base = latinBase(c)) {
            key += base;
        } else {
            encode(foldGreekCyrillic(c), key);
        }
    }
    return key;
}
