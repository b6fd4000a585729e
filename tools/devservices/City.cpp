/*
 * Works out a city's UTC offset, adding 3600 seconds to the standard one during daylight saving,
 * and hashes its name and country code into a seed.
 */
#include "City.h"

#include "DeterministicRandom.h"

int City::daylightSecondsAt(std::int64_t unixSeconds) const {
    return isDaylightSaving(daylight, standardOffsetMinutes, unixSeconds) ? 3600 : 0;
}

int City::utcOffsetSecondsAt(std::int64_t unixSeconds) const {
    return standardOffsetMinutes * 60 + daylightSecondsAt(unixSeconds);
}

std::uint64_t City::seed() const {
    return DeterministicRandom::hashText(name + "|" + countryCode);
}
