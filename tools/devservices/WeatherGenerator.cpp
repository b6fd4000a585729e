/*
 * Makes up weather that depends on nothing but the city and the time, so that repeated questions
 * get the same answer without anything being stored. A day is drawn first: season, slow multi-day
 * noise and daily noise give its temperatures, sky, wind and humidity, and then at most one event
 * such as rain or fog. A time slot is derived from the day it falls in, with small hourly noise
 * added, which keeps the two forecasts consistent. Random streams are seeded from the city, a
 * purpose and a day or hour number.
 */
#include "WeatherGenerator.h"

#include "DeterministicRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr double pi = std::numbers::pi;

// Purposes of the random streams, so that each quantity is drawn independently.
enum Stream : std::uint64_t { Daily = 1, Temperature, Wetness, Clouds, Wind, Direction, Hourly };

// A value between the January and July figures along the year, each reached on the 20th.
double seasonal(double january, double july, int dayOfYear) {
    return (january + july) / 2 -
           (july - january) / 2 * std::cos(2 * pi * (dayOfYear - 20) / 365.25);
}

// Standard-normal noise that drifts smoothly over days (knots every `period` days), so that
// weather comes in spells instead of changing at random every day.
double spell(std::uint64_t base, Stream stream, std::int64_t day, std::int64_t period) {
    // Floor division keeps the fraction t within 0 to 1 for days before 1970 too. For day 7 and
    // period 5 the knot is 1 and t is 0.4, which the smooth step turns into s = 0.352.
    const std::int64_t knot = floorDiv(day, period);
    const double t = static_cast<double>(day - knot * period) / static_cast<double>(period);
    const double s = t * t * (3 - 2 * t);
    // Each knot is drawn from its own seed, so neighbouring days that share a knot see the same
    // value whichever day is asked for first.
    const double a = DeterministicRandom(DeterministicRandom::seed(
                                             {base, stream, static_cast<std::uint64_t>(knot)}))
                         .normal();
    const double b = DeterministicRandom(DeterministicRandom::seed(
                                             {base, stream, static_cast<std::uint64_t>(knot + 1)}))
                         .normal();
    // A plain mix of two independent normals has a smaller spread between the knots than at them.
    // Dividing by the root of the summed squared weights brings the variance back to 1, which
    // normalShare() relies on.
    return ((1 - s) * a + s * b) / std::sqrt((1 - s) * (1 - s) + s * s);
}

// Two independent standard normals mixed into one, with weight w on the first.
double blend(double first, double second, double w) {
    // The squared weights add up to 1, so the result is again standard normal: a weight of 0.8 on
    // the first leaves 0.6 for the second. w must lie within -1 to 1.
    return w * first + std::sqrt(1 - w * w) * second;
}

// The share of a standard normal distribution below z: 0 gives 0.5. Applied to standard-normal
// noise it yields an even spread over 0 to 1, which can be compared directly with a probability.
double normalShare(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// Degrees clockwise from north that the wind comes from, by latitude belt; the hemispheres differ
// except near the poles.
double prevailingWind(double latitude) {
    const double band = std::abs(latitude);
    if (band < 30)
        return latitude >= 0 ? 60 : 120; // trade winds
    if (band < 60)
        return latitude >= 0 ? 250 : 290; // westerlies
    return 90;                            // polar easterlies
}

double wrapDegrees(double degrees) {
    // fmod keeps the sign of its argument, so -30 stays -30 and needs a full turn added to become
    // 330.
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

// What makes a day other than its sky, and when in the day (local clock hours) it may come.
struct Event {
    Condition condition;
    double millimetres = 0;
    double shortest = 4.5; // long enough for any three-hour slot grid to sample it
    double longest = 9;
    double earliest = 0;
    double latest = 24;
};

Event precipitationEvent(const DayWeather& day, double meanHumidity, DeterministicRandom& draw) {
    // One draw picks both the kind and the amount, so the thresholds in each pair of choices must
    // be changed together; otherwise heavy snow could come with a light amount.
    const double kind = draw.uniform();
    // The tests run from cold to warm and the first match wins. Snow needs the day's maximum to be
    // at most 1.5 degrees; the mixed forms need a minimum near freezing and a maximum up to 4.5.
    if (day.maxC <= 1.5) {
        const Condition snow = kind < 0.5   ? Condition::LightSnow
                               : kind < 0.8 ? Condition::Snow
                               : kind < 0.9 ? Condition::HeavySnow
                                            : Condition::SnowShowers;
        return {snow, kind < 0.5   ? draw.between(0.5, 3)
                      : kind < 0.8 ? draw.between(3, 10)
                                   : draw.between(5, 25)};
    }
    if (day.minC <= 0.5 && day.maxC <= 4.5) {
        const Condition mixed = kind < 0.15  ? Condition::FreezingRain
                                : kind < 0.6 ? Condition::Sleet
                                             : Condition::LightSnow;
        return {mixed, draw.between(0.5, 6)};
    }
    // The chance of a storm grows with the heat and levels off: a maximum of 28 degrees gives 0.6
    // * 0.5 = 0.30, and from 29.2 degrees it stays at 0.36.
    if (day.maxC >= 22 && draw.uniform() < 0.6 * std::clamp((day.maxC - 22) / 12, 0.0, 0.6)) {
        const Condition storm = kind < 0.45   ? Condition::LightThunderstorm
                                : kind < 0.85 ? Condition::Thunderstorm
                                              : Condition::HeavyThunderstorm;
        Event event{storm, kind < 0.45   ? draw.between(1, 6)
                           : kind < 0.85 ? draw.between(6, 20)
                                         : draw.between(20, 50)};
        event.longest = 6;
        event.earliest = 12; // storms grow in the afternoon heat
        event.latest = 23;
        return event;
    }
    if (kind < 0.55) {
        // Drizzle takes the place of light rain on 40 percent of the light days that are cool and
        // in a humid climate.
        if (meanHumidity >= 75 && day.maxC < 20 && draw.uniform() < 0.4)
            return {kind < 0.3 ? Condition::LightDrizzle : Condition::Drizzle,
                    draw.between(0.2, 1.5)};
        return {Condition::LightRain, draw.between(0.5, 3)};
    }
    const Condition rain = kind < 0.85   ? Condition::ModerateRain
                           : kind < 0.97 ? Condition::HeavyRain
                                         : Condition::VeryHeavyRain;
    Event event{rain, kind < 0.85   ? draw.between(3, 12)
                      : kind < 0.97 ? draw.between(12, 35)
                                    : draw.between(35, 80)};
    // Steady rain lasts longer than the default event, at least a quarter of the day.
    event.shortest = 6;
    event.longest = 14;
    return event;
}

// Fog or mist on humid mornings, haze or dust on hot dry days; most dry days have neither.
std::optional<Event> dryEvent(const DayWeather& day, double wetChance, double meanHumidity,
                              DeterministicRandom& draw) {
    const double kind = draw.uniform();
    // In a humid climate with a minimum below 10 degrees the chance is 0.12 * 1.5 = 0.18.
    const double fogChance = (meanHumidity >= 75   ? 0.12
                              : meanHumidity >= 65 ? 0.05
                                                   : 0.01) *
                             (day.minC < 10 ? 1.5 : 1.0);
    const double dustChance = wetChance < 0.08 && day.maxC > 28 ? 0.12 : 0.0;
    const double pick = draw.uniform();
    if (pick < fogChance) {
        Event event{day.minC < 10 && kind < 0.6 ? Condition::Fog : Condition::Mist};
        event.longest = 8;
        event.latest = 11; // burnt off by late morning
        return event;
    }
    // One pick covers both cases as neighbouring intervals, so a day cannot have fog and dust
    // together. With chances of 0.01 and 0.12, a pick of 0.1 gives haze or dust.
    if (pick < fogChance + dustChance) {
        Event event{kind < 0.65 ? Condition::Haze : Condition::Dust};
        event.earliest = 9;
        event.latest = 20;
        return event;
    }
    return std::nullopt;
}

} // namespace

double DayWeather::temperatureAt(double localHour) const {
    double share = 0;
    // The low is at 5 and the high at 15 hours, with half a cosine wave between them: at 10 hours
    // the share is 0.5.
    if (localHour >= 5 && localHour <= 15) {
        share = (1 - std::cos(pi * (localHour - 5) / 10)) / 2;
    } else {
        // The fall takes the other 14 hours and runs across midnight. Hours before 5 count from a
        // top at 15 hours the day before: 3 hours is 12 hours after it, a share of about 0.05.
        const double sinceTop = std::fmod(localHour - 15 + 24, 24.0);
        share = (1 + std::cos(pi * sinceTop / 14)) / 2;
    }
    return minC + (maxC - minC) * share;
}

CalendarDate WeatherGenerator::localDate(const City& city, std::int64_t unixSeconds) {
    // The offset is added before dividing into days, so 23:30 UTC in a city one hour ahead already
    // belongs to the next date.
    const std::int64_t local = unixSeconds + city.utcOffsetSecondsAt(unixSeconds);
    return CalendarDate::fromDayNumber(floorDiv(local, secondsPerDay));
}

DayWeather WeatherGenerator::day(const City& city, CalendarDate localDate) const {
    const Climate& climate = city.climate;
    const std::uint64_t base = city.seed();
    const std::int64_t dayNumber = localDate.dayNumber();
    const int dayOfYear = localDate.dayOfYear();
    // The order of draws from this generator is part of the result: a draw added or moved changes
    // the later values of every day.
    DeterministicRandom daily(
        DeterministicRandom::seed({base, Daily, static_cast<std::uint64_t>(dayNumber)}));

    const double seasonMean = seasonal(climate.januaryMeanC, climate.julyMeanC, dayOfYear);
    const double wetChance =
        std::clamp(seasonal(climate.wetChanceJanuary, climate.wetChanceJuly, dayOfYear), 0.0, 1.0);
    // Continental climates swing further from their normals than maritime ones.
    const double swing = 1.8 + 0.08 * std::abs(climate.julyMeanC - climate.januaryMeanC);
    const double anomaly =
        swing * blend(spell(base, Temperature, dayNumber, 5), daily.normal(), 0.8);
    const double wetness = blend(spell(base, Wetness, dayNumber, 3), daily.normal(), 0.75);
    const double wetShare = normalShare(wetness);
    // Low wetness values mean wet days, despite the name. The share is evenly spread, so a day is
    // wet with just the chance the climate gives for the season.
    const bool wet = wetShare < wetChance;
    const double cloudShare =
        normalShare(blend(spell(base, Clouds, dayNumber, 3), daily.normal(), 0.7));

    DayWeather day;
    day.date = localDate;
    // Days that narrowly miss being wet get extra cloud, so that rain does not border on clear
    // skies alone.
    const bool nearlyWet = wetShare < wetChance + 0.12;
    const double cloudiness =
        std::clamp(0.75 * cloudShare + 0.6 * wetChance + (nearlyWet ? 0.15 : 0.0) - 0.2, 0.0, 1.0);
    static constexpr double skySteps[] = {0.2, 0.38, 0.55, 0.75};
    // The level is the number of steps at or below the cloudiness: 0.6 passes three of them and
    // gives level 3. Wet days are raised to at least that level.
    const int skyLevel =
        static_cast<int>(std::upper_bound(std::begin(skySteps), std::end(skySteps), cloudiness) -
                         std::begin(skySteps));
    day.sky = skyOfLevel(wet ? std::max(skyLevel, 3) : skyLevel);
    day.condition = day.sky;

    const double mean = seasonMean + anomaly - (wet ? 1.0 : 0.0);
    // Cloud and rain flatten the daily course: a wet day keeps 0.6 of the climate's range, a
    // cloudless dry one all of it, before the random factor.
    const double range =
        climate.dailyRangeC * (wet ? 0.6 : 1 - 0.3 * cloudiness) * daily.between(0.85, 1.15);
    day.minC = mean - range / 2;
    day.maxC = mean + range / 2;

    const double averageWet = (climate.wetChanceJanuary + climate.wetChanceJuly) / 2;
    // The season counts by how far its chance of rain lies from the mean of January and July, so
    // the wetter half of the year is more humid.
    day.humidity = std::clamp(climate.meanHumidity + 25 * (wetChance - averageWet) +
                                  (wet ? 10.0 : -4.0) + 4 * daily.normal(),
                              8.0, 98.0);
    // Since low wetness means rain, adding it to the pressure makes wet days tend towards low
    // pressure.
    day.pressureHpa =
        std::clamp(1013 + 6 * wetness - (wet ? 4.0 : 0.0) + 2 * daily.normal(), 960.0, 1045.0);
    day.windDegrees = wrapDegrees(prevailingWind(city.latitude) +
                                  70 * spell(base, Direction, dayNumber, 4) + 20 * daily.normal());
    // The exponential keeps the factor positive and centred on 1, so calm and windy days vary
    // around the climate's figure.
    day.windMps =
        climate.windMps * std::exp(0.3 * spell(base, Wind, dayNumber, 3) + 0.15 * daily.normal());

    // The event gets a generator of its own, because its branches take differing numbers of draws.
    // The temperatures must be set by now, as the choice of event reads them.
    chooseEvent(day, wetChance, climate.meanHumidity, wet, daily.next());
    if (day.condition == Condition::HeavyRain || day.condition == Condition::VeryHeavyRain ||
        day.condition == Condition::Thunderstorm || day.condition == Condition::HeavyThunderstorm)
        day.windMps *= 1.4;
    day.windMps = std::min(day.windMps, 40.0);
    return day;
}

void WeatherGenerator::chooseEvent(DayWeather& day, double wetChance, double meanHumidity, bool wet,
                                   std::uint64_t seed) const {
    DeterministicRandom draw(seed);
    const std::optional<Event> event = wet ? precipitationEvent(day, meanHumidity, draw)
                                           : dryEvent(day, wetChance, meanHumidity, draw);
    if (!event)
        return;
    // This replaces the sky that day() had put in as the condition; a day without an event keeps
    // it.
    day.condition = event->condition;
    if (event->condition == Condition::HeavyRain || event->condition == Condition::VeryHeavyRain ||
        event->condition == Condition::HeavySnow)
        day.sky = Condition::Overcast;
    day.precipitationMm = event->millimetres;
    day.eventHours = draw.between(event->shortest, event->longest);
    // The start is drawn so that the event ends by its latest hour: a storm of 6 hours starts
    // between 12 and 17. The max keeps the range from turning round if an event were longer than
    // its window.
    day.eventStartHour =
        draw.between(event->earliest, std::max(event->earliest, event->latest - day.eventHours));
}

SlotWeather WeatherGenerator::at(const City& city, std::int64_t unixSeconds,
                                 double slotHours) const {
    const std::int64_t local = unixSeconds + city.utcOffsetSecondsAt(unixSeconds);
    const std::int64_t dayNumber = floorDiv(local, secondsPerDay);
    const double hour = static_cast<double>(local - dayNumber * secondsPerDay) / 3600.0;
    const DayWeather today = day(city, CalendarDate::fromDayNumber(dayNumber));
    // The noise is seeded by the UTC hour, so two questions within one hour get the same noise.
    DeterministicRandom hourly(DeterministicRandom::seed(
        {city.seed(), Hourly, static_cast<std::uint64_t>(floorDiv(unixSeconds, 3600))}));

    SlotWeather slot;
    slot.temperatureC =
        std::clamp(today.temperatureAt(hour) + 0.4 * hourly.normal(), today.minC, today.maxC);
    const double warmth = today.maxC > today.minC
                              ? (slot.temperatureC - today.minC) / (today.maxC - today.minC)
                              : 0.5;
    const bool inEvent = today.inEvent(hour);
    const bool wetEvent = hasPrecipitation(today.condition);
    // Rain and snow get two hours of overcast sky on either side, so that they do not start or
    // stop out of a clear sky.
    const bool nearEvent = today.eventHours > 0 && hour >= today.eventStartHour - 2 &&
                           hour < today.eventStartHour + today.eventHours + 2;
    if (inEvent) {
        slot.condition = today.condition;
    } else if (wetEvent && nearEvent) {
        slot.condition = Condition::Overcast;
    } else {
        static constexpr int jitter[] = {-1, 0, 0, 1};
        // Half of the hours keep the day's sky and a quarter each move one level down or up, so
        // skyOfLevel() may be handed a level just beyond either end.
        slot.condition = skyOfLevel(skyLevelOf(today.sky) + jitter[hourly.next() % 4]);
    }
    // Warmer hours are drier: the term adds 7 at the day's low and takes 7 away at its high.
    slot.humidity = std::clamp(today.humidity + 14 * (0.5 - warmth) +
                                   (inEvent && wetEvent ? 8 : 0) + 2 * hourly.normal(),
                               5.0, 100.0);
    slot.windMps =
        std::max(0.0, today.windMps * (0.7 + 0.6 * warmth) * (1 + 0.1 * hourly.normal()));
    slot.windDegrees = wrapDegrees(today.windDegrees + 15 * hourly.normal());
    slot.pressureHpa = today.pressureHpa + 0.8 * hourly.normal();
    if (inEvent && wetEvent)
        slot.precipitationMm =
            std::min(today.precipitationMm, today.precipitationMm * slotHours / today.eventHours);
    slot.cloudsPercent = std::clamp(
        codesOf(slot.condition).cloudsPercent + static_cast<int>(hourly.next() % 11) - 5, 0, 100);
    return slot;
}
