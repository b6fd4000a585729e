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
    // True when the text holds a C0 control character or DEL (tabs and line breaks included).
    static bool hasControl(std::string_view text);
};

} // namespace maker
