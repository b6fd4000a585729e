#pragma once

#include <cstdint>
#include <string>

// A proleptic Gregorian calendar date, free of any time zone: the weather is generated per
// local date of a city, and the replies write dates and UTC stamps as plain text.
struct CalendarDate {
    int year = 1970;
    int month = 1; // 1–12
    int day = 1;   // 1–31

    static CalendarDate fromDayNumber(std::int64_t days);
    // Days since 1970-01-01.
    std::int64_t dayNumber() const;
    // 0 = Sunday.
    int weekday() const;
    // 1 = 1 January.
    int dayOfYear() const;
    int daysInMonth() const;
    // YYYY-MM-DD
    std::string text() const;

    bool operator==(const CalendarDate&) const = default;
};

constexpr std::int64_t secondsPerDay = 86400;

// Floor division, so that instants before 1970 still fall on the right day.
std::int64_t floorDiv(std::int64_t value, std::int64_t divisor);

// YYYY-MM-DDTHH:MM:SS of a Unix time, as the forecast replies write their slots.
std::string utcStamp(std::int64_t unixSeconds);
