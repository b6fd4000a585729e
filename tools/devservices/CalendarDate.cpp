/*
 * Converts between calendar dates, day numbers and Unix times. dayNumber() and fromDayNumber() are
 * inverses, and the weekday, day of year and UTC stamp are derived from them. Both count years
 * from March, which puts the leap day last, in eras of 400 years or 146097 days.
 */
#include "CalendarDate.h"

#include <cstdio>

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    // Division truncates towards zero: -1 / 86400 is 0 with a remainder, so it is lowered to -1.
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

// Days-from-civil over 400-year eras, exact for every Gregorian date.
std::int64_t CalendarDate::dayNumber() const {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t m = month;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61,
    // 92.
    const std::int64_t dayOfYearFromMarch = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra =
        yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYearFromMarch;
    // 719468 days lead from 0000-03-01 to 1970-01-01, for which this gives 4 * 146097 + 135080 -
    // 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate CalendarDate::fromDayNumber(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    // Leap days are taken out before dividing: the era's last day gives (146096 - 100 + 4 - 1) /
    // 365 = 399, not 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYearFromMarch =
        dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYearFromMarch + 2) / 153;
    CalendarDate date;
    date.day = static_cast<int>(dayOfYearFromMarch - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

// The remainder may be as low as -6; adding 4 for Thursday plus 7 keeps the sum positive. Day -1
// gives 10 % 7 = 3, Wednesday.
int CalendarDate::weekday() const {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((dayNumber() % 7) + 11) % 7);
}

int CalendarDate::dayOfYear() const {
    return static_cast<int>(dayNumber() - CalendarDate{year, 1, 1}.dayNumber()) + 1;
}

int CalendarDate::daysInMonth() const {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && leap)
        return 29;
    return lengths[(month - 1) % 12];
}

std::string CalendarDate::text() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::string utcStamp(std::int64_t unixSeconds) {
    const std::int64_t days = floorDiv(unixSeconds, secondsPerDay);
    // Stays within 0 to 86399 even before 1970: -1 gives day -1 and 23:59:59.
    const std::int64_t secondOfDay = unixSeconds - days * secondsPerDay;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%sT%02d:%02d:%02d",
                  CalendarDate::fromDayNumber(days).text().c_str(),
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    return buffer;
}
