#pragma once

#include "CalendarDate.h"
#include "City.h"

#include <cstdint>

// Sunrise and sunset of a city's local date, as Unix times, to within a few minutes. In polar
// day the sun "rises" 12 hours before solar noon and sets 12 hours after; in polar night both
// fall at solar noon.
struct SunTimes {
    std::int64_t rise = 0;
    std::int64_t set = 0;

    static SunTimes of(const City& city, CalendarDate localDate);
    bool isDaylight(std::int64_t unixSeconds) const {
        return unixSeconds >= rise && unixSeconds < set;
    }
};
