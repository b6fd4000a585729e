/*
 * Checks a language pack and renders it as a form-encoded reply, and reads the version out of its
 * text. A pack must pass three checks in turn, for UTF-8, for a leading "<" and for an "=", and
 * the first that fails gives an error instead of a body.
 */
#include "LangPackReply.h"

#include "FormCodec.h"
#include "Utf8.h"

namespace maker {

namespace {

// "%41" becomes "%2541", so one later unescape gives "%41" back and not "A".
std::string escapePercent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '%')
            out += "%25";
        else
            out.push_back(c);
    }
    return out;
}

bool startsLikeXml(std::string_view text) {
    // The byte order mark is skipped for this check only; the reply still carries it.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}

} // namespace

PublishedFile::Rendered LangPackReply::render(const std::string& xml) {
    PublishedFile::Rendered rendered;
    if (!Utf8::isValid(xml)) {
        rendered.error = "the language pack is not valid UTF-8";
        return rendered;
    }
    if (!startsLikeXml(xml)) {
        rendered.error = "the language pack is not an XML document";
        return rendered;
    }
    const auto equals = xml.find('=');
    if (equals == std::string::npos) {
        // Without an "=" the one pair would come back with one added at its end.
        rendered.error = "the language pack has no \"=\" to split its text at";
        return rendered;
    }
    const std::string_view text(xml);
    rendered.ok = true;
    rendered.contentType = "application/x-www-form-urlencoded";
    // The first "=" is joined back bare as the pair's separator; any later one lies in the second
    // half and goes through the encoder.
    rendered.body = FormCodec::encode(escapePercent(text.substr(0, equals))) + "=" +
                    FormCodec::encode(escapePercent(text.substr(equals + 1)));
    return rendered;
}

std::string LangPackReply::version(std::string_view xml) {
    const auto open = xml.find("<version>");
    if (open == std::string_view::npos)
        return {};
    // 9 is the length of "<version>".
    const auto start = open + 9;
    const auto close = xml.find("</version>", start);
    return close == std::string_view::npos ? std::string()
                                           : std::string(xml.substr(start, close - start));
}

} // namespace maker
