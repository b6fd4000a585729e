/*
 * Turns the maker's ini text into the form reply that carries the service document. Control runs
 * one way: render calls parse, which splits and checks the values, and then json writes the
 * accepted document out as text. The first problem found ends the work and becomes the error
 * message, so a document is published whole or not at all. Nothing is kept between calls.
 */
#include "ServiceDocument.h"

#include "FormCodec.h"
#include "IniFile.h"
#include "JsonWriter.h"

#include <charconv>
#include <functional>

namespace maker {

namespace {

// Blank items are kept rather than skipped, so that the shape check can complain about them:
// "a,,b" gives three items and an empty text gives one empty item. Only spaces are trimmed, not
// tabs.
std::vector<std::string> splitList(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // The bound includes text.size() so that a trailing comma counts: for "a," the second round
    // starts at 2, finds no comma and adds an empty item. The loop then ends because start moves
    // one past the size.
    while (start <= text.size()) {
        auto end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view item = text.substr(start, end - start);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        items.emplace_back(item);
        start = end + 1;
    }
    return items;
}

// True for an empty text, so each caller tests the length itself.
bool allOf(std::string_view text, const std::function<bool(char)>& allowed) {
    for (const char c : text)
        if (!allowed(c))
            return false;
    return true;
}

bool isWwoKey(std::string_view key) {
    return key.size() == 24 &&
           allOf(key, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

bool isOwmKey(std::string_view key) {
    return key.size() == 32 &&
           allOf(key, [](char c) { return (c >= 'a' && c <= 'f') || (c >= '0' && c <= '9'); });
}

// Ad unit ids look like "ca-app-pub-<digits>/<digits>"; anything printable without spaces or
// commas is let through, since the ad network decides what is valid.
bool isAdId(std::string_view id) {
    // Bytes of 0x80 and above fail whether char is signed (they are negative) or unsigned (they
    // exceed 0x7F). The comma test matters for adInterst, which is not split beforehand.
    return !id.empty() && id.size() <= 100 &&
           allOf(id, [](char c) { return c > ' ' && c < 0x7F && c != ','; });
}

// Stops at the first bad item and names it by its position, counted from 1, because the value
// itself must not reach a message. An empty result means that all items passed.
std::string checkList(const std::vector<std::string>& items, const char* name,
                      bool (*valid)(std::string_view)) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!valid(items[i]))
            return std::string(name) + " entry " + std::to_string(i + 1) + " has the wrong shape";
    return {};
}

void writeList(JsonWriter& json, const char* name, const std::vector<std::string>& items) {
    json.key(name).beginArray();
    for (const auto& item : items)
        json.value(item);
    json.endArray();
}

} // namespace

ServiceDocument::Parsed ServiceDocument::parse(std::string_view iniText) {
    const auto ini = IniFile::parse(iniText);
    if (!ini.file)
        return {std::nullopt, "service document: " + ini.error};
    // Unknown names are refused before missing ones are looked for, so a misspelt "docver" is
    // reported under the name that was typed and not as a missing docVer.
    for (const auto& [section, entries] : ini.file->sections()) {
        if (section != "document")
            return {std::nullopt, "service document: unknown section [" + section + "]"};
        for (const auto& [key, entry] : entries)
            if (key != "wwolKeys" && key != "owmKeys" && key != "adPubs" && key != "adInterst" &&
                key != "docVer")
                return {std::nullopt, "service document: unknown key " + key};
    }
    auto get = [&](const char* key) -> const IniFile::Entry* {
        return ini.file->find("document", key);
    };
    // The code below dereferences get() without a test and relies on this loop having found all
    // five keys. A new key belongs here as well as in the check above.
    for (const char* key : {"wwolKeys", "owmKeys", "adPubs", "adInterst", "docVer"})
        if (!get(key))
            return {std::nullopt, std::string("service document: ") + key + " is missing"};

    ServiceDocument document;
    document.wwolKeys = splitList(get("wwolKeys")->value);
    document.owmKeys = splitList(get("owmKeys")->value);
    document.adPubs = splitList(get("adPubs")->value);
    document.adInterst = get("adInterst")->value;
    // From here `error` holds the first complaint, and each later check runs or counts only while
    // it is still empty.
    std::string error = checkList(document.wwolKeys, "wwolKeys", isWwoKey);
    if (error.empty())
        error = checkList(document.owmKeys, "owmKeys", isOwmKey);
    if (error.empty())
        error = checkList(document.adPubs, "adPubs", isAdId);
    if (error.empty() && !isAdId(document.adInterst))
        error = "adInterst has the wrong shape";
    // from_chars stops at the first character that does not fit, so "12x" is caught by comparing
    // `end`, and a number too large by the error code. It accepts a minus sign, hence the test for
    // negative values.
    const std::string& version = get("docVer")->value;
    const auto [end, failed] =
        std::from_chars(version.data(), version.data() + version.size(), document.docVer);
    if (error.empty() && (version.empty() || failed != std::errc() ||
                          end != version.data() + version.size() || document.docVer < 0))
        error = "docVer must be a whole number of 0 or more";
    if (!error.empty())
        return {std::nullopt, "service document: " + error};
    return {std::move(document), {}};
}

std::string ServiceDocument::json() const {
    JsonWriter json;
    json.beginObject();
    writeList(json, "wwolKeys", wwolKeys);
    writeList(json, "owmKeys", owmKeys);
    writeList(json, "adPubs", adPubs);
    json.key("adInterst").value(adInterst);
    json.key("docVer").value(docVer);
    json.endObject();
    return json.text();
}

// On failure the reply carries the error and no body.
PublishedFile::Rendered ServiceDocument::render(const std::string& iniText) {
    PublishedFile::Rendered rendered;
    const auto parsed = parse(iniText);
    if (!parsed.document) {
        rendered.error = parsed.error;
        return rendered;
    }
    rendered.ok = true;
    rendered.contentType = "application/x-www-form-urlencoded";
    // isAdId lets '&' and '=' through, and unencoded they would cut the myJson field short or
    // split it.
    rendered.body = "status=ok&myJson=" + FormCodec::encode(parsed.document->json());
    return rendered;
}

} // namespace maker
