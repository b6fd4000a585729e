#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace httpguard {

// Percent-encoding (RFC 3986 §2.1) and the "+" of application/x-www-form-urlencoded: the one
// codec of both servers, the maker server's form bodies and the stand-in services' logs.
class PercentCodec {
public:
    // The value of a hexadecimal digit, or -1.
    static int hexValue(char c);

    // Strict: nothing when a "%" is not followed by two hexadecimal digits. With plusIsSpace
    // (form bodies and queries) a "+" is a space.
    static std::optional<std::string> decode(std::string_view text, bool plusIsSpace = true);

    // Lenient, for text that is only looked at (a log's parameter names): well-formed escapes
    // are decoded, anything else is kept as it is; "+" stays "+".
    static std::string decodeLenient(std::string_view text);

    // Every byte but A-Z a-z 0-9 - _ . ~ as %XX with upper-case digits; a space is %20, never
    // "+", so that decoders which do not know the "+" rule read the same text.
    static void appendEncoded(std::string& out, std::string_view text);
};

} // namespace httpguard
