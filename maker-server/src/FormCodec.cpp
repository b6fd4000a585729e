/*
 * Turns form bodies into a field map and back, leaving the escapes to PercentCodec. Decoding cuts
 * the raw body at its separators first and unescapes each piece afterwards. A refusal returns a
 * reason and no fields.
 */
#include "FormCodec.h"

#include <PercentCodec.h>

namespace maker {

std::optional<std::string> FormCodec::decodeComponent(std::string_view text) {
    return httpguard::PercentCodec::decode(text);
}

FormCodec::Decoded FormCodec::decode(std::string_view body) {
    FormFields fields;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        // Only the first "=" splits, so "a=b=c" gives "a" the value "b=c".
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return {std::nullopt, "a pair without \"=\""};
        // Unescaping after the split keeps an escaped "&" as data: "a=1%262" is one field holding
        // "1&2".
        auto name = decodeComponent(pair.substr(0, equals));
        auto value = decodeComponent(pair.substr(equals + 1));
        if (!name || !value)
            return {std::nullopt, "a malformed percent escape"};
        if (name->empty())
            return {std::nullopt, "a pair without a name"};
        // Names are compared decoded, so "a=1&%61=2" is refused.
        if (!fields.emplace(std::move(*name), std::move(*value)).second)
            return {std::nullopt, "a field given twice"};
        start = end + 1;
        // True only after a final "&": "a=1&" has end 3 and size 4.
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

void FormCodec::appendEncoded(std::string& out, std::string_view text) {
    httpguard::PercentCodec::appendEncoded(out, text);
}

std::string FormCodec::encodePairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        // Each pair adds at least "=", so only the first finds `out` empty.
        if (!out.empty())
            out.push_back('&');
        out += encode(name);
        out.push_back('=');
        out += encode(value);
    }
    return out;
}

} // namespace maker
