#pragma once

#include "City.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The cities the stand-in services know, looked up by name or by position.
class Gazetteer {
public:
    struct Nearest {
        const City* city = nullptr;
        double kilometres = 0;
    };

    // Reads the four tables (countries, zones, cities, climates); throws std::runtime_error
    // naming the table and line of the first fault.
    Gazetteer(std::string_view countries, std::string_view zones, std::string_view cities,
              std::string_view climates);
    static const Gazetteer& builtIn();

    const std::vector<City>& cities() const { return cities_; }
    // "City" or "City, Country" (the country as a name or code; a region is accepted too),
    // any letter case, with or without accents. Nothing when no city matches.
    const City* find(std::string_view query) const;
    // The closest city to a point; nothing only when the gazetteer is empty.
    Nearest nearest(double latitude, double longitude) const;

    static const char* const builtInCountries;
    static const char* const builtInZones;
    static const char* const builtInCities;
    static const char* const builtInClimates;

private:
    struct Country {
        std::string name;
        std::vector<std::string> keys; // code, name and other names, as name keys
    };

    void readCountries(std::string_view table);
    void readCities(std::string_view table, std::string_view zones);
    void readClimates(std::string_view table);
    bool countryMatches(const City& city, const std::string& key) const;

    std::map<std::string, Country> countries_; // by code
    std::vector<City> cities_;
    std::map<std::string, std::vector<std::size_t>> byName_; // name key → cities, table order
};
