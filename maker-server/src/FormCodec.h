#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maker {

using FormFields = std::map<std::string, std::string, std::less<>>;

// application/x-www-form-urlencoded, both ways. Decoding is strict: a reply or request that
// is not exactly pairs of percent-encoded text is refused whole rather than half-read.
class FormCodec {
public:
    struct Decoded {
        std::optional<FormFields> fields;
        std::string error; // why the body was refused, when fields is empty
    };

    // Pairs joined by "&", each "name=value"; "+" stands for a space. Refused: a pair without
    // "=", an empty name, a "%" not followed by two hex digits, a name given twice.
    // An empty body is no pairs.
    static Decoded decode(std::string_view body);

    // Percent-encodes every byte except A-Z a-z 0-9 - _ . ~ (spaces become %20, never "+",
    // so that decoders which do not know the "+" rule read the same text).
    // `prefix` goes before the encoded text as it is.
    static std::string encode(std::string_view text, std::string_view prefix = {});
    // The same, appended to `out`.
    static void appendEncoded(std::string& out, std::string_view text);

    static std::string encodePairs(const std::vector<std::pair<std::string, std::string>>& pairs);

    // Decodes one component; nothing when an escape is malformed.
    static std::optional<std::string> decodeComponent(std::string_view text);
};

} // namespace maker
