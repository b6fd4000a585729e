/*
 * Builds a list of cities from four text tables and then answers look-ups by name and by position.
 * The order of reading matters: cities need the countries and zones, and climates are matched to
 * cities already read. byName_ holds indexes into cities_ rather than pointers, so they stay right
 * while the vector grows. A bad row throws out of the constructor, so a finished gazetteer has a
 * climate for each city, and the look-ups only read.
 */
#include "Gazetteer.h"

#include "BarTable.h"
#include "NameKey.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

struct Zone {
    int standardOffsetMinutes = 0;
    DaylightRule daylight = DaylightRule::None;
    std::string standardName;
    std::string daylightName;
};

[[noreturn]] void fault(std::string_view table, int line, std::string_view what) {
    throw std::runtime_error(std::string(table) + " table, line " + std::to_string(line) + ": " +
                             std::string(what));
}

// Folds a table name with the same nameKey that find() applies to a query, which is what lets the
// two meet. A name without a usable key could never be found, so it stops the load.
std::string keyOf(std::string_view table, int line, const std::string& name) {
    std::optional<std::string> key = nameKey(name);
    if (!key || key->empty())
        fault(table, line, "no usable name in \"" + name + "\"");
    return *key;
}

DaylightRule ruleNamed(const std::string& name, int line) {
    static const std::map<std::string, DaylightRule> rules = {
        {"", DaylightRule::None},           {"EU", DaylightRule::EuropeanUnion},
        {"NA", DaylightRule::NorthAmerica}, {"AU", DaylightRule::SouthEastAustralia},
        {"NZ", DaylightRule::NewZealand},   {"CL", DaylightRule::Chile},
        {"EG", DaylightRule::Egypt},
    };
    const auto found = rules.find(name);
    if (found == rules.end())
        fault("zones", line, "unknown daylight-saving rule " + name);
    return found->second;
}

std::map<std::string, Zone> readZones(std::string_view table) {
    std::map<std::string, Zone> zones;
    for (const BarTable::Row& row : BarTable::rows(table)) {
        if (row.fields.size() != 5)
            fault("zones", row.line, "expected 5 fields");
        const std::optional<int> offset = BarTable::offsetMinutes(row.fields[1]);
        if (!offset)
            fault("zones", row.line, "bad offset " + row.fields[1]);
        Zone zone{*offset, ruleNamed(row.fields[2], row.line), row.fields[3], row.fields[4]};
        // The two tests must agree: a rule without a daylight name is refused, and so is a
        // daylight name without a rule.
        if ((zone.daylight == DaylightRule::None) != zone.daylightName.empty())
            fault("zones", row.line, "a daylight name goes with a daylight-saving rule");
        // emplace keeps the first entry and reports false for a repeated zone.
        if (!zones.emplace(row.fields[0], zone).second)
            fault("zones", row.line, "zone listed twice");
    }
    return zones;
}

// Both bounds are allowed values. The caller must check the row's field count first, since the
// index is used as it is. Fields count from 0 here but from 1 in the message, so field 4 is
// reported as field 5.
double number(const BarTable::Row& row, std::size_t field, double low, double high,
              std::string_view table) {
    const std::optional<double> value = BarTable::number(row.fields[field]);
    if (!value || *value < low || *value > high)
        fault(table, row.line, "field " + std::to_string(field + 1) + " out of range");
    return *value;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

double greatCircleKilometres(double lat1, double lon1, double lat2, double lon2) {
    const double dLat = radians(lat2 - lat1);
    const double dLon = radians(lon2 - lon1);
    const double a =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(radians(lat1)) * std::cos(radians(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // For opposite points rounding can push a just above 1, where asin would give NaN.
    return 2 * 6371.0 * std::asin(std::sqrt(std::min(1.0, a)));
}

} // namespace

Gazetteer::Gazetteer(std::string_view countries, std::string_view zones, std::string_view cities,
                     std::string_view climates) {
    readCountries(countries);
    readCities(cities, zones);
    readClimates(climates);
}

const Gazetteer& Gazetteer::builtIn() {
    // Built on the first call. If a table is bad the exception reaches that caller, and the next
    // call tries again.
    static const Gazetteer gazetteer(builtInCountries, builtInZones, builtInCities,
                                     builtInClimates);
    return gazetteer;
}

void Gazetteer::readCountries(std::string_view table) {
    for (const BarTable::Row& row : BarTable::rows(table)) {
        if (row.fields.size() != 3 || row.fields[0].size() != 2)
            fault("countries", row.line, "expected a two-letter code, a name and other names");
        Country country{row.fields[1], {}};
        // The code, the name and the other names all become keys, so a query may use whichever it
        // likes. The map itself is keyed by the code as written, which is how the cities table
        // refers to it.
        country.keys.push_back(keyOf("countries", row.line, row.fields[0]));
        country.keys.push_back(keyOf("countries", row.line, row.fields[1]));
        for (const std::string& other : BarTable::list(row.fields[2]))
            country.keys.push_back(keyOf("countries", row.line, other));
        if (!countries_.emplace(row.fields[0], std::move(country)).second)
            fault("countries", row.line, "country listed twice");
    }
}

void Gazetteer::readCities(std::string_view table, std::string_view zoneTable) {
    const std::map<std::string, Zone> zones = readZones(zoneTable);
    for (const BarTable::Row& row : BarTable::rows(table)) {
        if (row.fields.size() != 8)
            fault("cities", row.line, "expected 8 fields");
        const auto country = countries_.find(row.fields[2]);
        if (country == countries_.end())
            fault("cities", row.line, "unknown country " + row.fields[2]);
        const auto zone = zones.find(row.fields[7]);
        if (zone == zones.end())
            fault("cities", row.line, "unknown zone " + row.fields[7]);
        // The continent comes from the row's section, not from a field, so a row without one can't
        // be used.
        if (row.section.empty())
            fault("cities", row.line, "city outside a continent section");
        City city;
        city.name = row.fields[0];
        city.aliases = BarTable::list(row.fields[1]);
        city.country = country->second.name;
        city.countryCode = row.fields[2];
        city.region = row.fields[3];
        city.continent = row.section;
        city.latitude = number(row, 4, -90, 90, "cities");
        city.longitude = number(row, 5, -180, 180, "cities");
        city.elevationMetres = static_cast<int>(number(row, 6, -500, 9000, "cities"));
        city.timeZoneId = zone->first;
        city.standardOffsetMinutes = zone->second.standardOffsetMinutes;
        city.daylight = zone->second.daylight;
        city.standardTimeName = zone->second.standardName;
        city.daylightTimeName = zone->second.daylightName;
        // The position the city will have after the push_back below, so nothing else may be added
        // to cities_ in between.
        const std::size_t index = cities_.size();
        for (const std::string& name : BarTable::list(row.fields[0] + ";" + row.fields[1])) {
            std::vector<std::size_t>& sameName = byName_[keyOf("cities", row.line, name)];
            // Two spellings of one city can fold to the same key. Cities are read one after
            // another, so an index already present can only be the last entry, and looking at
            // back() is enough.
            if (sameName.empty() || sameName.back() != index)
                sameName.push_back(index);
        }
        cities_.push_back(std::move(city));
    }
}

void Gazetteer::readClimates(std::string_view table) {
    // One mark for each city, used to refuse a second climate and, at the end, to find cities that
    // got none.
    std::vector<bool> described(cities_.size(), false);
    for (const BarTable::Row& row : BarTable::rows(table)) {
        if (row.fields.size() != 8)
            fault("climates", row.line, "expected 8 fields");
        std::size_t index = 0;
        // Compares the exact text, unfolded, in the form "Paris, FR". The first match wins, so two
        // cities sharing name and country code would stop the load.
        while (index < cities_.size() &&
               row.fields[0] != cities_[index].name + ", " + cities_[index].countryCode)
            ++index;
        if (index == cities_.size())
            fault("climates", row.line, "unknown city " + row.fields[0]);
        if (described[index])
            fault("climates", row.line, "city described twice");
        described[index] = true;
        cities_[index].climate = Climate{
            .januaryMeanC = number(row, 1, -60, 50, "climates"),
            .julyMeanC = number(row, 2, -60, 50, "climates"),
            .dailyRangeC = number(row, 3, 0, 30, "climates"),
            .wetChanceJanuary = number(row, 4, 0, 1, "climates"),
            .wetChanceJuly = number(row, 5, 0, 1, "climates"),
            .meanHumidity = number(row, 6, 0, 100, "climates"),
            .windMps = number(row, 7, 0, 30, "climates"),
        };
    }
    for (std::size_t i = 0; i < cities_.size(); ++i)
        if (!described[i])
            fault("climates", 0, "no climate for " + cities_[i].name);
}

// Expects a key already folded by nameKey. The region is tried first, so the text after the comma
// may name either a region or a country. at() finds its entry because readCities refuses unknown
// country codes.
bool Gazetteer::countryMatches(const City& city, const std::string& key) const {
    const std::optional<std::string> region = nameKey(city.region);
    if (region && *region == key)
        return true;
    const Country& country = countries_.at(city.countryCode);
    for (const std::string& countryKey : country.keys)
        if (countryKey == key)
            return true;
    return false;
}

const City* Gazetteer::find(std::string_view query) const {
    // Longer than any place name: not worth folding.
    if (query.size() > 200)
        return nullptr;
    const auto firstComma = query.find(',');
    // Without a comma firstComma is npos, and substr then takes the whole query.
    const std::optional<std::string> cityKey = nameKey(query.substr(0, firstComma));
    if (!cityKey || cityKey->empty())
        return nullptr;
    const auto named = byName_.find(*cityKey);
    if (named == byName_.end())
        return nullptr;
    // Among namesakes the one listed first in the cities table wins, so the order of its rows
    // matters. The pointer is good for as long as the gazetteer lives.
    if (firstComma == std::string_view::npos)
        return &cities_[named->second.front()];
    // Takes the text after the last comma and ignores what lies between: "Springfield, Illinois,
    // US" is looked up as Springfield in US.
    const std::optional<std::string> countryKey = nameKey(query.substr(query.rfind(',') + 1));
    if (!countryKey)
        return nullptr;
    // A comma with nothing usable after it counts as no country given.
    if (countryKey->empty())
        return &cities_[named->second.front()];
    for (std::size_t index : named->second)
        if (countryMatches(cities_[index], *countryKey))
            return &cities_[index];
    return nullptr;
}

Gazetteer::Nearest Gazetteer::nearest(double latitude, double longitude) const {
    Nearest best;
    for (const City& city : cities_) {
        const double km = greatCircleKilometres(latitude, longitude, city.latitude, city.longitude);
        // The null test lets the first city in whatever the starting distance is. At equal
        // distances the city listed earlier stays.
        if (best.city == nullptr || km < best.kilometres)
            best = {&city, km};
    }
    return best;
}
