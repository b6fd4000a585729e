#pragma once

#include "CalendarDate.h"
#include "City.h"
#include "Condition.h"

#include <cstdint>

// The weather of one city on one of its local dates.
struct DayWeather {
    CalendarDate date;
    double minC = 0;
    double maxC = 0;
    // What defines the day: its precipitation, fog or dust while the event lasts, else its sky.
    Condition condition = Condition::Clear;
    // The sky outside the event.
    Condition sky = Condition::Clear;
    double eventStartHour = 0; // local clock hours
    double eventHours = 0;     // 0 when the day has no event
    double precipitationMm = 0;
    double humidity = 0; // percent
    double windMps = 0;
    double windDegrees = 0;
    double pressureHpa = 0;

    bool inEvent(double localHour) const {
        return localHour >= eventStartHour && localHour < eventStartHour + eventHours;
    }
    // The daily swing: lowest near 05:00, highest near 15:00.
    double temperatureAt(double localHour) const;
};

// The weather at one instant, as a three-hourly forecast slot reports it.
struct SlotWeather {
    double temperatureC = 0;
    Condition condition = Condition::Clear;
    double humidity = 0;
    double windMps = 0;
    double windDegrees = 0;
    double pressureHpa = 0;
    double precipitationMm = 0; // over the slot
    int cloudsPercent = 0;
};

// Draws weather from a city's climate, the hemisphere's season and a seed made of the city and
// the date: the same city and date always give the same weather, neighbouring days resemble
// each other, and a slot always agrees with the day it falls in.
class WeatherGenerator {
public:
    DayWeather day(const City& city, CalendarDate localDate) const;
    // The slot that starts at a Unix time and lasts slotHours.
    SlotWeather at(const City& city, std::int64_t unixSeconds, double slotHours = 3) const;
    // The city's local date at a Unix time.
    static CalendarDate localDate(const City& city, std::int64_t unixSeconds);

private:
    void chooseEvent(DayWeather& day, double wetChance, double meanHumidity, bool wet,
                     std::uint64_t seed) const;
};
