#pragma once

#include <cstdint>

// The daylight-saving schemes of the cities we know; each moves clocks by one hour.
enum class DaylightRule {
    None,
    EuropeanUnion,      // last Sunday of March to last Sunday of October, 01:00 UTC
    NorthAmerica,       // second Sunday of March to first Sunday of November, 02:00 local
    SouthEastAustralia, // first Sunday of October to first Sunday of April
    NewZealand,         // last Sunday of September to first Sunday of April
    Chile,              // Sunday after the first Saturday of September to that of April
    Egypt,              // last Friday of April to the end of the last Thursday of October
};

// Whether daylight saving is in force at a Unix time in a zone with this standard offset.
bool isDaylightSaving(DaylightRule rule, int standardOffsetMinutes, std::int64_t unixSeconds);
