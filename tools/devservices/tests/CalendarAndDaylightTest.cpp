/*
 * Checks calendar arithmetic and clock changes against fixed expected values. Dates are turned
 * into day numbers and back, and cities from the built-in gazetteer are asked for their offsets at
 * given UTC instants. Instants are built with the calendar code itself, so a fault in day numbers
 * can also show up in the daylight tests.
 */
#include "CalendarDate.h"
#include "DaylightSaving.h"
#include "Gazetteer.h"

#include <gtest/gtest.h>

namespace {

// Gives Unix seconds without consulting the time zone of the machine running the tests.
std::int64_t utc(int year, int month, int day, int hour, int minute, int second = 0) {
    return CalendarDate{year, month, day}.dayNumber() * secondsPerDay + hour * 3600 + minute * 60 +
           second;
}

TEST(CalendarDate, RoundTripsAndWeekdaysAcrossCenturiesAndLeapDays) {
    struct Case {
        CalendarDate date;
        int weekday;
        int dayOfYear;
    };
    // Weekdays count from Sunday as 0, and days of the year from 1. Both 29 February 2000 and 1
    // March 2100 are day 60, since 2000 is a leap year and 2100 is not.
    const Case cases[] = {
        {{1970, 1, 1}, 4, 1},   {{1969, 12, 31}, 3, 365}, {{2000, 2, 29}, 2, 60},
        {{2013, 6, 2}, 0, 153}, {{2024, 12, 31}, 2, 366}, {{2100, 3, 1}, 1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.text());
        EXPECT_EQ(CalendarDate::fromDayNumber(c.date.dayNumber()), c.date);
        EXPECT_EQ(c.date.weekday(), c.weekday);
        EXPECT_EQ(c.date.dayOfYear(), c.dayOfYear);
    }
    EXPECT_EQ(utcStamp(utc(2013, 6, 2, 21, 0)), "2013-06-02T21:00:00");
    // Division that truncates toward zero would put this second on 1 January 1970.
    EXPECT_EQ(utcStamp(-1), "1969-12-31T23:59:59");
}

// One second either side of each change of clocks, in 2024.
TEST(DaylightSaving, ChangesAtTheRightInstantForEachScheme) {
    struct Case {
        const char* city;
        std::int64_t instant;
        bool saving;
    };
    // Milan and London change at 01:00 UTC. The American cities change by their own clocks, so the
    // offset in force moves the instant: 02:00 in New York is 07:00 UTC in March but 06:00 in
    // November. Southern cities save across the new year, which is why Sydney stops in April and
    // starts in October. São Paulo is checked in January, its summer, to show that no saving
    // applies there.
    const Case cases[] = {
        {"Milan", utc(2024, 3, 31, 0, 59, 59), false},
        {"Milan", utc(2024, 3, 31, 1, 0), true},
        {"London", utc(2024, 10, 27, 0, 59, 59), true},
        {"London", utc(2024, 10, 27, 1, 0), false},
        {"New York", utc(2024, 3, 10, 6, 59, 59), false}, // 02:00 EST
        {"New York", utc(2024, 3, 10, 7, 0), true},
        {"New York", utc(2024, 11, 3, 5, 59, 59), true}, // 02:00 EDT
        {"New York", utc(2024, 11, 3, 6, 0), false},
        {"St. John's", utc(2024, 3, 10, 5, 29, 59), false}, // 02:00 at -3:30
        {"St. John's", utc(2024, 3, 10, 5, 30), true},
        {"Sydney", utc(2024, 4, 6, 15, 59, 59), true}, // 03:00 AEDT on 7 April
        {"Sydney", utc(2024, 4, 6, 16, 0), false},
        {"Sydney", utc(2024, 10, 5, 15, 59, 59), false}, // 02:00 AEST on 6 October
        {"Sydney", utc(2024, 10, 5, 16, 0), true},
        {"Adelaide", utc(2024, 10, 5, 16, 29, 59), false}, // 02:00 at +9:30
        {"Adelaide", utc(2024, 10, 5, 16, 30), true},
        {"Auckland", utc(2024, 9, 28, 13, 59, 59), false}, // 02:00 NZST on 29 September
        {"Auckland", utc(2024, 9, 28, 14, 0), true},
        {"Santiago", utc(2024, 4, 7, 2, 59, 59), true},
        {"Santiago", utc(2024, 4, 7, 3, 0), false},
        {"Santiago", utc(2024, 9, 8, 3, 59, 59), false}, // after Saturday 7 September
        {"Santiago", utc(2024, 9, 8, 4, 0), true},
        {"Cairo", utc(2024, 4, 25, 21, 59, 59), false}, // midnight before Friday 26 April
        {"Cairo", utc(2024, 4, 25, 22, 0), true},
        {"Cairo", utc(2024, 10, 31, 20, 59, 59), true}, // end of Thursday 31 October
        {"Cairo", utc(2024, 10, 31, 21, 0), false},
        {"Mumbai", utc(2024, 7, 1, 12, 0), false},
        {"São Paulo", utc(2024, 1, 15, 12, 0), false},
    };
    for (const Case& c : cases) {
        const City* city = Gazetteer::builtIn().find(c.city);
        // Ends the test at an unknown city, before the pointer is used.
        ASSERT_NE(city, nullptr) << c.city;
        SCOPED_TRACE(std::string(c.city) + " " + utcStamp(c.instant));
        // Only whether saving applies is compared here, not how many seconds it adds.
        EXPECT_EQ(city->daylightSecondsAt(c.instant) != 0, c.saving);
    }
}

TEST(DaylightSaving, OffsetsIncludeHalfAndQuarterHours) {
    const std::int64_t july = utc(2024, 7, 1, 12, 0);
    const std::int64_t january = utc(2024, 1, 15, 12, 0);
    // 19800 seconds are 5:30 and 20700 are 5:45. The last two include an hour of saving: Adelaide
    // is 34200 + 3600, and St. John's is -12600 + 3600.
    EXPECT_EQ(Gazetteer::builtIn().find("Mumbai")->utcOffsetSecondsAt(july), 19800);
    EXPECT_EQ(Gazetteer::builtIn().find("Kathmandu")->utcOffsetSecondsAt(july), 20700);
    EXPECT_EQ(Gazetteer::builtIn().find("Adelaide")->utcOffsetSecondsAt(january), 37800);
    EXPECT_EQ(Gazetteer::builtIn().find("St. John's")->utcOffsetSecondsAt(july), -9000);
}

} // namespace
