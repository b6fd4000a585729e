#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace maker {

// Strict UTF-8 checks for text that comes from outside: overlong forms, surrogates and code
// points above U+10FFFF are refused, as a browser or Qt would refuse them.
class Utf8 {
public:
    // The number of code points, or nothing when the bytes are not valid UTF-8.
    static std::optional<std::size_t> codePoints(std::string_view text);
    static bool isValid(std::string_view text) { return codePoints(text).has_value(); }
    // True when the valid UTF-8 text holds a control character: C0 (tabs and line breaks
    // included), DEL, or C1 (U+0080 to U+009F, U+0085 among them).
    static bool hasControl(std::string_view text);
    // True when the valid UTF-8 text is empty or only white space: spaces of any width
    // (U+0020, U+00A0, U+1680, U+2000 to U+200B, U+2028, U+2029, U+202F, U+205F, U+3000,
    // U+FEFF), which a list would show as a blank place.
    static bool isOnlySpaces(std::string_view text);
};

} // namespace maker
