#pragma once

#include "DaylightSaving.h"

#include <cstdint>
#include <string>
#include <vector>

// Climate normals that the weather of a city is drawn around.
struct Climate {
    double januaryMeanC = 0;       // mean daily temperature in January
    double julyMeanC = 0;          // and in July
    double dailyRangeC = 8;        // typical gap between a day's low and high
    double wetChanceJanuary = 0.3; // chance that a January day brings precipitation
    double wetChanceJuly = 0.3;
    double meanHumidity = 70; // percent
    double windMps = 3;       // typical wind speed
};

// One place the stand-in services know, with what each of them tells about it.
struct City {
    std::string name;                 // as the replies write it
    std::vector<std::string> aliases; // other spellings and scripts accepted in queries
    std::string country;              // English name, as the weather replies write it
    std::string countryCode;          // two letters
    std::string region;               // first-level administrative area
    std::string continent;
    double latitude = 0;
    double longitude = 0;
    int elevationMetres = 0;
    int standardOffsetMinutes = 0;
    DaylightRule daylight = DaylightRule::None;
    std::string timeZoneId;
    std::string standardTimeName;
    std::string daylightTimeName;
    Climate climate;

    // The offset from UTC and the part of it that daylight saving adds, at a Unix time.
    int utcOffsetSecondsAt(std::int64_t unixSeconds) const;
    int daylightSecondsAt(std::int64_t unixSeconds) const;
    // Stable across runs: seeds the city's weather.
    std::uint64_t seed() const;
};
