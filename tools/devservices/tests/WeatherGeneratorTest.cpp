/*
 * Checks the weather generator on cities of the built-in gazetteer for repeatability, plausible
 * climate, and agreement between its daily and three-hourly answers. The helpers turn a city name
 * and a month into a list of generated days, which the tests reduce to an average maximum or a
 * count of wet days. Weather for a city and date must repeat exactly, so the numeric bounds judge
 * fixed results rather than random draws.
 */
#include "WeatherGenerator.h"
#include "Gazetteer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The name must be one the gazetteer finds, because the result is dereferenced directly.
const City& city(const char* name) {
    return *Gazetteer::builtIn().find(name);
}

std::int64_t midnightUtc(CalendarDate date) {
    return date.dayNumber() * secondsPerDay;
}

// Every day of a month of a year, for statistics.
std::vector<DayWeather> month(const char* name, int year, int monthNumber) {
    const WeatherGenerator weather;
    std::vector<DayWeather> days;
    for (int day = 1; day <= CalendarDate{year, monthNumber, 1}.daysInMonth(); ++day)
        days.push_back(weather.day(city(name), {year, monthNumber, day}));
    return days;
}

double averageMax(const std::vector<DayWeather>& days) {
    double sum = 0;
    for (const DayWeather& day : days)
        sum += day.maxC;
    return sum / static_cast<double>(days.size());
}

int wetDays(const std::vector<DayWeather>& days) {
    return static_cast<int>(std::count_if(days.begin(), days.end(), [](const DayWeather& day) {
        return hasPrecipitation(day.condition);
    }));
}

TEST(WeatherGenerator, SameCityAndDateGiveTheSameWeatherOtherwiseItVaries) {
    const WeatherGenerator first;
    const WeatherGenerator second;
    const CalendarDate date{2025, 3, 14};
    const DayWeather a = first.day(city("London"), date);
    const DayWeather b = second.day(city("London"), date);
    EXPECT_EQ(a.minC, b.minC);
    EXPECT_EQ(a.maxC, b.maxC);
    EXPECT_EQ(a.condition, b.condition);
    EXPECT_EQ(a.windMps, b.windMps);
    EXPECT_NE(first.day(city("Paris"), date).maxC, a.maxC);

    std::set<Condition> conditions;
    std::set<long> maxima;
    for (int monthNumber = 1; monthNumber <= 12; ++monthNumber)
        for (const DayWeather& day : month("London", 2025, monthNumber)) {
            conditions.insert(day.condition);
            // The cast drops the fraction, so 7.2 and 7.9 count as one maximum and the test asks
            // for 15 different whole degrees.
            maxima.insert(static_cast<long>(day.maxC));
        }
    EXPECT_GE(conditions.size(), 6u);
    EXPECT_GE(maxima.size(), 15u);
}

TEST(WeatherGenerator, FollowsClimateSeasonAndHemisphere) {
    EXPECT_GT(averageMax(month("Dubai", 2025, 7)), 36);
    EXPECT_LT(averageMax(month("Reykjavík", 2025, 7)), 17);
    // Sydney's January must be over 6 degrees warmer than its July, which fails if the seasons are
    // not reversed for the south.
    EXPECT_GT(averageMax(month("Sydney", 2025, 1)), averageMax(month("Sydney", 2025, 7)) + 6);
    EXPECT_LT(averageMax(month("Moscow", 2025, 1)), 0);
    EXPECT_LE(wetDays(month("Cairo", 2025, 7)), 1);
    // Both Mumbai bounds are out of 31 days: the same city must be wet in July and dry in January,
    // so one chance of rain for the whole year would hardly pass.
    EXPECT_GE(wetDays(month("Mumbai", 2025, 7)), 20);
    EXPECT_LE(wetDays(month("Mumbai", 2025, 1)), 2);
    EXPECT_LT(averageMax(month("McMurdo Station", 2025, 7)), -15);
}

TEST(WeatherGenerator, PrecipitationTypeSuitsTheTemperature) {
    for (const char* name : {"Moscow", "Montréal", "Singapore", "Milan"})
        for (int monthNumber : {1, 4, 7, 10})
            for (const DayWeather& day : month(name, 2025, monthNumber)) {
                const Precipitation kind = codesOf(day.condition).precipitation;
                SCOPED_TRACE(std::string(name) + " " + day.date.text());
                EXPECT_LE(day.minC, day.maxC);
                // The bound is on the day's maximum, so a snowy day has to stay cold even at its
                // warmest.
                if (kind == Precipitation::Snow) {
                    EXPECT_LE(day.maxC, 4.5);
                }
            }
}

// The three-hourly forecastSlots of a local day agree with that day: within its lowest and highest
// temperature, its precipitation in at least one slot, and none on a dry day.
TEST(WeatherGenerator, SlotsAgreeWithTheirLocalDay) {
    const WeatherGenerator weather;
    for (const char* name : {"London", "Mumbai", "Adelaide", "Kathmandu", "Apia", "Honolulu",
                             "Moscow", "St. John's"}) {
        const City& place = city(name);
        // Grouped by local date, because the slots of one UTC day can fall on two local dates.
        std::map<std::int64_t, std::vector<SlotWeather>> slotsByDay;
        const std::int64_t start = midnightUtc({2025, 3, 1});
        for (std::int64_t t = start; t < start + 120 * secondsPerDay; t += 10800)
            slotsByDay[WeatherGenerator::localDate(place, t).dayNumber()].push_back(
                weather.at(place, t));
        for (const auto& [dayNumber, forecastSlots] : slotsByDay) {
            // Three-hour steps give 8 slots in 24 hours; a day with 7 is still checked.
            if (forecastSlots.size() < 7)
                continue; // the ends of the span hold part-days
            const DayWeather day = weather.day(place, CalendarDate::fromDayNumber(dayNumber));
            SCOPED_TRACE(std::string(name) + " " + day.date.text());
            bool dayConditionSeen = false;
            for (const SlotWeather& slot : forecastSlots) {
                EXPECT_GE(slot.temperatureC, day.minC);
                EXPECT_LE(slot.temperatureC, day.maxC);
                EXPECT_GE(slot.humidity, 0);
                EXPECT_LE(slot.humidity, 100);
                // One slot with the day's exact condition is enough; the others may differ.
                dayConditionSeen |= slot.condition == day.condition;
                if (!hasPrecipitation(day.condition)) {
                    EXPECT_FALSE(hasPrecipitation(slot.condition));
                }
            }
            if (hasPrecipitation(day.condition)) {
                EXPECT_TRUE(dayConditionSeen);
            }
        }
    }
}

TEST(WeatherGenerator, LocalDateFollowsTheCityOffset) {
    // Apia is 13 hours ahead, so this instant is exactly the midnight that starts 2 June there;
    // Honolulu, 10 hours behind, is at 01:00 on 1 June.
    const std::int64_t instant = midnightUtc({2025, 6, 1}) + 11 * 3600; // 11:00 UTC
    EXPECT_EQ(WeatherGenerator::localDate(city("Apia"), instant), (CalendarDate{2025, 6, 2}));
    EXPECT_EQ(WeatherGenerator::localDate(city("Honolulu"), instant), (CalendarDate{2025, 6, 1}));
    // Kiritimati is 14 hours ahead: 09:00 UTC is 23:00 on 1 June, and 10:00:01 UTC is one second
    // past midnight on 2 June.
    EXPECT_EQ(WeatherGenerator::localDate(city("Kiritimati"), instant - 2 * 3600),
              (CalendarDate{2025, 6, 1}));
    EXPECT_EQ(WeatherGenerator::localDate(city("Kiritimati"), instant - 3600 + 1),
              (CalendarDate{2025, 6, 2}));
}

} // namespace
