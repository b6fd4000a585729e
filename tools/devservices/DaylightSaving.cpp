/*
 * Tells whether a moment falls in daylight saving by turning the rule into a start and an end
 * transition, working out both as UTC seconds for the moment's year, and comparing. schemeOf
 * supplies the pair, transitionDate finds the calendar day and transitionUtc takes off the offset
 * of the clock the time was given on. Nothing is kept between calls but the constant schemes.
 */
#include "DaylightSaving.h"

#include "CalendarDate.h"

namespace {

enum class ClockBase { Utc, LocalStandard, LocalDaylight };

// A change of clocks: the weekday on or after a day of a month (day 0: the last such weekday
// of the month), at a time of day given on one of three clocks.
struct Transition {
    int month;
    int weekday; // 0 = Sunday
    int onOrAfterDay;
    // Counted from midnight of the date found; 24 * 60 means the end of that day.
    int minutes;
    ClockBase base;
};

struct Scheme {
    Transition start;
    Transition end;
};

CalendarDate transitionDate(const Transition& t, int year) {
    if (t.onOrAfterDay == 0) {
        CalendarDate last{year, t.month, 1};
        last.day = last.daysInMonth();
        // Days to step back from the month's last day; the 7 keeps the remainder from going
        // negative. For a month ending on Tuesday (2) and a wanted Sunday (0), (2 - 0 + 7) % 7 =
        // 2.
        const int back = (last.weekday() - t.weekday + 7) % 7;
        last.day -= back;
        return last;
    }
    CalendarDate first{year, t.month, t.onOrAfterDay};
    // Moves forward 0 to 6 days, so day 1 finds the first such weekday, day 8 the second, and day
    // 2 a date from the 2nd to the 8th.
    first.day += (t.weekday - first.weekday() + 7) % 7;
    return first;
}

std::int64_t transitionUtc(const Transition& t, int year, int standardOffsetMinutes) {
    const std::int64_t localSeconds =
        transitionDate(t, year).dayNumber() * secondsPerDay + std::int64_t{t.minutes} * 60;
    switch (t.base) {
    case ClockBase::Utc:
        return localSeconds;
    case ClockBase::LocalStandard:
        return localSeconds - std::int64_t{standardOffsetMinutes} * 60;
    case ClockBase::LocalDaylight:
        // The daylight clock runs an hour ahead of standard time. With an offset of -300, 02:00
        // becomes 120 + 240 = 360 minutes, or 06:00 UTC.
        return localSeconds - (std::int64_t{standardOffsetMinutes} + 60) * 60;
    }
    return localSeconds;
}

const Scheme* schemeOf(DaylightRule rule) {
    static const Scheme europe{{3, 0, 0, 60, ClockBase::Utc}, {10, 0, 0, 60, ClockBase::Utc}};
    static const Scheme america{{3, 0, 8, 120, ClockBase::LocalStandard},
                                {11, 0, 1, 120, ClockBase::LocalDaylight}};
    static const Scheme australia{{10, 0, 1, 120, ClockBase::LocalStandard},
                                  {4, 0, 1, 180, ClockBase::LocalDaylight}};
    static const Scheme newZealand{{9, 0, 0, 120, ClockBase::LocalStandard},
                                   {4, 0, 1, 180, ClockBase::LocalDaylight}};
    static const Scheme chile{{9, 0, 2, 240, ClockBase::Utc}, {4, 0, 2, 180, ClockBase::Utc}};
    // The end is given as the close of Thursday because the last Friday could be a week earlier,
    // when October ends on a Thursday.
    static const Scheme egypt{{4, 5, 0, 0, ClockBase::LocalStandard},
                              {10, 4, 0, 24 * 60, ClockBase::LocalDaylight}};
    switch (rule) {
    case DaylightRule::None:
        return nullptr;
    case DaylightRule::EuropeanUnion:
        return &europe;
    case DaylightRule::NorthAmerica:
        return &america;
    case DaylightRule::SouthEastAustralia:
        return &australia;
    case DaylightRule::NewZealand:
        return &newZealand;
    case DaylightRule::Chile:
        return &chile;
    case DaylightRule::Egypt:
        return &egypt;
    }
    return nullptr;
}

} // namespace

bool isDaylightSaving(DaylightRule rule, int standardOffsetMinutes, std::int64_t unixSeconds) {
    const Scheme* scheme = schemeOf(rule);
    if (scheme == nullptr)
        return false;
    // No scheme changes clocks near New Year, so the UTC year is the local year here.
    const int year = CalendarDate::fromDayNumber(floorDiv(unixSeconds, secondsPerDay)).year;
    const std::int64_t start = transitionUtc(scheme->start, year, standardOffsetMinutes);
    const std::int64_t end = transitionUtc(scheme->end, year, standardOffsetMinutes);
    // The starting second already counts as saving; the ending second no longer does.
    if (start < end)
        return unixSeconds >= start && unixSeconds < end;
    // Southern hemisphere: the saving spans New Year.
    return unixSeconds >= start || unixSeconds < end;
}
