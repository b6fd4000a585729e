/*
 * Turns the text of an ini settings file into a Settings value, or into an error text for the
 * operator. A table pairs each accepted section and key with a setter, which checks the value's
 * text and, if it passes, stores it in the Settings being built. parse walks the entries of the
 * file, looks each one up in that table and stops at the first complaint; a key left out of the
 * file keeps the default from the struct. Rules that involve two keys, and the joining of relative
 * file names to the settings' folder, come only after all entries are stored. load wraps this with
 * reading the file, and puts the file's path before an error from parse.
 */
#include "Settings.h"

#include "IniFile.h"
#include "ReadingStore.h"

#include <arpa/inet.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace maker {

namespace {

// Both limits are inclusive. The whole text must be the number: from_chars skips no leading space
// and accepts no plus sign, and it stops at the first character it cannot use, so "80x" leaves end
// short of the text's end and is refused. A value too large for 64 bits comes back as an error,
// not wrapped round.
std::optional<std::int64_t> parseInteger(std::string_view text, std::int64_t min,
                                         std::int64_t max) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max)
        return std::nullopt;
    return value;
}

// The whole text must be used here too: "2.5" and "1e3" are read, "10/s" is refused.
std::optional<double> parseNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > 1e9)
        return std::nullopt;
    return value;
}

bool isSuffix(std::string_view text) {
    if (text.size() != 28)
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Each known key with the rule that reads it; a setter returns the complaint, or empty.
using Setter = std::function<std::string(Settings&, const std::string&)>;
// Section and name together identify a setting, since the same word can serve as both: "database"
// is a key of [server] and also a section.
struct Key {
    const char* section;
    const char* name;
    Setter set;
};

// The returned setter holds copies of the limits and of `to`, because it outlives this call. The
// range is checked before `to` runs, so the casts to int in the table lose nothing as long as each
// row's maximum fits an int.
Setter integer(std::int64_t min, std::int64_t max,
               std::function<void(Settings&, std::int64_t)> to) {
    return [=](Settings& s, const std::string& v) -> std::string {
        const auto value = parseInteger(v, min, max);
        if (!value)
            return "must be a whole number from " + std::to_string(min) + " to " +
                   std::to_string(max);
        to(s, *value);
        return {};
    };
}

Setter number(std::function<void(Settings&, double)> to) {
    return [=](Settings& s, const std::string& v) -> std::string {
        const auto value = parseNumber(v);
        if (!value)
            return "must be a number of 0 or more";
        to(s, *value);
        return {};
    };
}

// Only the exact lower-case words pass; "True", "1" or "yes" is a complaint rather than a silent
// false.
Setter flag(std::function<void(Settings&, bool)> to) {
    return [=](Settings& s, const std::string& v) -> std::string {
        if (v != "true" && v != "false")
            return "must be true or false";
        to(s, v == "true");
        return {};
    };
}

// Switches travel as the texts "true" and "false": anything else would be read as off by the
// app without anyone noticing the typo.
Setter switchText(std::string ReadParams::*field) {
    return [=](Settings& s, const std::string& v) -> std::string {
        if (v != "true" && v != "false")
            return "must be true or false";
        s.params.*field = v;
        return {};
    };
}

// An empty value is refused, so an optional file such as the banner is left unset by omitting its
// key, not by leaving the value blank.
Setter text(std::string Settings::*field) {
    return [=](Settings& s, const std::string& v) -> std::string {
        if (v.empty())
            return "must not be empty";
        s.*field = v;
        return {};
    };
}

// A comma list of IPv4 or IPv6 addresses, as the peers' addresses are written.
Setter addresses(std::vector<std::string> Settings::*field) {
    return [=](Settings& s, const std::string& v) -> std::string {
        std::vector<std::string> list;
        std::stringstream items(v);
        std::string item;
        // An empty value yields no items and so stores an empty list. A comma at the very end adds
        // no item, but an empty item between two commas fails the address check below.
        while (std::getline(items, item, ',')) {
            const auto first = item.find_first_not_of(' ');
            const auto last = item.find_last_not_of(' ');
            item = first == std::string::npos ? "" : item.substr(first, last - first + 1);
            // Sized for IPv6, so it also holds the 4 bytes of an IPv4 address. The bytes only
            // prove that the text is an address; the list keeps the text as written.
            in6_addr bytes;
            if (inet_pton(AF_INET, item.c_str(), &bytes) != 1 &&
                inet_pton(AF_INET6, item.c_str(), &bytes) != 1)
                return "must be a comma list of IP addresses";
            list.push_back(item);
        }
        // The field is replaced only once every item has passed.
        s.*field = std::move(list);
        return {};
    };
}

// Built once, on the first call, and kept until the program ends, so parse may hold pointers into
// it. A new setting needs a row here, as parse refuses a key that has none.
const std::vector<Key>& keys() {
    static const std::vector<Key> table = {
        {"server", "host", text(&Settings::host)},
        {"server", "port", integer(0, 65535, [](Settings& s, auto v) { s.port = int(v); })},
        {"server", "database", text(&Settings::database)},
        {"server", "threads", integer(1, 256, [](Settings& s, auto v) { s.threads = int(v); })},
        {"server", "maxBodyBytes",
         integer(256, 1 << 20, [](Settings& s, auto v) { s.maxBodyBytes = std::size_t(v); })},
        {"server", "maxFileBytes",
         integer(1024, 64 << 20, [](Settings& s, auto v) { s.maxFileBytes = std::size_t(v); })},
        {"server", "requestsPerSecond",
         number([](Settings& s, double v) { s.requestsPerSecond = v; })},
        {"server", "burst", number([](Settings& s, double v) { s.burst = v; })},
        {"server", "keepAliveRequests",
         integer(1, 1000000, [](Settings& s, auto v) { s.keepAliveRequests = int(v); })},
        {"server", "requestDeadlineMs",
         integer(100, 600000, [](Settings& s, auto v) { s.requestDeadlineMs = int(v); })},
        {"server", "maxConnections",
         [](Settings& s, const std::string& v) -> std::string {
             // 0 is "sized to the machine"; a cap below 16 would refuse a balancer's own.
             const auto value = parseInteger(v, 0, 1000000);
             // A single range cannot express the gap from 1 to 15, hence a setter of its own.
             if (!value || (*value != 0 && *value < 16))
                 return "must be 0 (sized to the machine) or a whole number from 16 to 1000000";
             s.maxConnections = int(*value);
             return {};
         }},
        {"server", "connectionsPerAddress",
         integer(1, 100000, [](Settings& s, auto v) { s.connectionsPerAddress = int(v); })},
        {"server", "trustedProxies", addresses(&Settings::trustedProxies)},
        {"server", "readCache", flag([](Settings& s, bool v) { s.readCache = v; })},
        {"server", "logRequests", flag([](Settings& s, bool v) { s.logRequests = v; })},
        {"database", "connections",
         integer(2, 1000, [](Settings& s, auto v) { s.databaseConnections = int(v); })},
        {"database", "timeoutMs",
         integer(100, 600000, [](Settings& s, auto v) { s.databaseTimeoutMs = int(v); })},
        {"params", "showNumMaxInterst",
         integer(0, 1000, [](Settings& s, auto v) { s.params.showNumMaxInterst = v; })},
        {"params", "showAllADMob", switchText(&ReadParams::showAllADMob)},
        {"params", "showCityADMob", switchText(&ReadParams::showCityADMob)},
        {"params", "showEverADMob", switchText(&ReadParams::showEverADMob)},
        {"params", "docVer",
         integer(0, 1000000000, [](Settings& s, auto v) { s.params.docVer = v; })},
        {"params", "langPack4Ver",
         integer(0, 1000000000, [](Settings& s, auto v) { s.params.langPack4Ver = v; })},
        {"files", "langPack", text(&Settings::langPackFile)},
        {"files", "document", text(&Settings::documentFile)},
        {"files", "banner", text(&Settings::bannerFile)},
        {"files", "documentSuffix",
         [](Settings& s, const std::string& v) -> std::string {
             // The complaint leaves out the value, because the document script's name is not
             // public.
             if (!isSuffix(v))
                 return "must be 28 lower-case letters and digits";
             s.documentSuffix = v;
             return {};
         }},
    };
    return table;
}

// An empty name means "not set" and stays empty; joined to baseDir it would become the folder's
// path and look like a configured file. With baseDir "/etc/maker", "lang.json" becomes
// "/etc/maker/lang.json", while an absolute name is returned unchanged.
std::string resolve(const std::string& baseDir, const std::string& name) {
    if (name.empty())
        return name;
    const std::filesystem::path path(name);
    return path.is_absolute() ? name : (std::filesystem::path(baseDir) / path).string();
}

} // namespace

// The result holds either settings or an error. When the text names no database, the default name
// stays as it is and is not joined to baseDir.
Settings::Loaded Settings::parse(std::string_view text, const std::string& baseDir) {
    const auto ini = IniFile::parse(text);
    if (!ini.file)
        return {std::nullopt, ini.error};
    Settings settings;
    for (const auto& [sectionName, section] : ini.file->sections()) {
        for (const auto& [keyName, entry] : section) {
            const Key* known = nullptr;
            for (const Key& key : keys())
                if (sectionName == key.section && keyName == key.name)
                    known = &key;
            const std::string where = "line " + std::to_string(entry.line) + ": ";
            if (!known)
                return {std::nullopt,
                        where + "unknown key " + keyName + " in [" + sectionName + "]"};
            // The setter writes straight into settings, but a complaint discards that object
            // whole, so no caller sees a half-filled one.
            if (const std::string complaint = known->set(settings, entry.value); !complaint.empty())
                return {std::nullopt, where + keyName + " " + complaint};
        }
    }
    // Checked after the loop because the two keys may come in either order. A suffix without a
    // document is accepted.
    if (!settings.documentFile.empty() && settings.documentSuffix.empty())
        return {std::nullopt, "[files] document needs documentSuffix"};
    // A file name is relative to the settings; a postgresql:// URL is taken as it stands.
    if (const auto* entry = ini.file->find("server", "database"))
        settings.database =
            ReadingStore::isPostgres(entry->value) ? entry->value : resolve(baseDir, entry->value);
    settings.langPackFile = resolve(baseDir, settings.langPackFile);
    settings.documentFile = resolve(baseDir, settings.documentFile);
    settings.bannerFile = resolve(baseDir, settings.bannerFile);
    return {std::move(settings), {}};
}

Settings::Loaded Settings::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {std::nullopt, "cannot read " + path};
    std::ostringstream text;
    text << in.rdbuf();
    // For a bare name such as "maker.ini" the parent path is empty, and resolve then leaves
    // relative names relative to the working directory.
    auto loaded = parse(text.str(), std::filesystem::path(path).parent_path().string());
    if (!loaded.settings)
        loaded.error = path + ": " + loaded.error;
    return loaded;
}

} // namespace maker
