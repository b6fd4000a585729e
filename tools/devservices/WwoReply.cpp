/*
 * Builds XML documents from a city's generated weather, or from an error message. A forecast takes
 * its current block from a one-hour slot at the given instant and its daily blocks from whole-day
 * weather, counted from the city's own local date. The block helpers append to one shared
 * XmlWriter and close what they open, so the blocks end up side by side under the root element.
 */
#include "WwoReply.h"

#include "SunTimes.h"
#include "TextFormat.h"
#include "WindText.h"
#include "XmlWriter.h"

using TextFormat::rounded;

namespace {

std::string whole(double value) {
    return std::to_string(rounded(value));
}

// The conversion works on the unrounded reading: 20.4 C is 68.72 F before rounding, where a
// reading already cut to 20 C would give 68.
std::string fahrenheit(double celsius) {
    return whole(celsius * 1.8 + 32);
}

std::string kmph(double mps) {
    return whole(mps * 3.6);
}

// One mile per hour is 0.44704 metres per second, so 10 m/s is about 22.37 mph before rounding.
std::string miles(double mps) {
    return whole(mps / 0.44704);
}

// Kilometres, set by the condition alone. The listed cases come before the general precipitation
// test, so heavy rain gives 4 and not 7.
int visibilityKm(Condition condition) {
    switch (condition) {
    case Condition::Fog:
        return 0;
    case Condition::Mist:
        return 2;
    case Condition::Haze:
    case Condition::Dust:
    case Condition::HeavyRain:
    case Condition::VeryHeavyRain:
    case Condition::HeavySnow:
        return 4;
    default:
        return hasPrecipitation(condition) ? 7 : 10;
    }
}

void writeLocation(XmlWriter& xml, const City& city) {
    xml.open("nearest_area")
        .cdata("areaName", city.name)
        .cdata("country", city.country)
        .cdata("region", city.region)
        .element("latitude", TextFormat::fixed(city.latitude, 3))
        .element("longitude", TextFormat::fixed(city.longitude, 3))
        .empty("weatherUrl")
        .close();
}

void writeCurrent(XmlWriter& xml, const City& city, const WeatherGenerator& weather,
                  std::int64_t now) {
    // One hour instead of the default three, so the precipitation reported is that of a single
    // hour.
    const SlotWeather slot = weather.at(city, now, 1);
    const ConditionCodes& codes = codesOf(slot.condition);
    // Sunrise and sunset are taken for the city's local date, which can differ from the UTC date
    // of the same instant. The result changes only the description, not the weather code.
    const bool daylight =
        SunTimes::of(city, WeatherGenerator::localDate(city, now)).isDaylight(now);
    const WindText::Compass point = WindText::pointOf(slot.windDegrees);
    // The observation time drops back to the last quarter hour: 10:20 is reported as 10:15.
    xml.open("current_condition")
        .element("observation_time", TextFormat::clock12(now - now % 900))
        .element("temp_C", whole(slot.temperatureC))
        .element("temp_F", fahrenheit(slot.temperatureC))
        .element("weatherCode", std::to_string(codes.wwoCode))
        .empty("weatherIconUrl")
        .cdata("weatherDesc", daylight ? codes.wwoText : codes.wwoNight)
        .element("windspeedMiles", miles(slot.windMps))
        .element("windspeedKmph", kmph(slot.windMps))
        .element("winddirDegree", whole(slot.windDegrees))
        .element("winddir16Point", point.code)
        .element("precipMM", TextFormat::fixed(slot.precipitationMm, 1))
        .element("humidity", whole(slot.humidity))
        .element("visibility", std::to_string(visibilityKm(slot.condition)))
        .element("pressure", whole(slot.pressureHpa))
        .element("cloudcover", std::to_string(slot.cloudsPercent))
        .close();
}

// A day has no single instant to test for daylight, so its description is always the daytime
// wording.
void writeDay(XmlWriter& xml, const DayWeather& day) {
    const ConditionCodes& codes = codesOf(day.condition);
    const WindText::Compass point = WindText::pointOf(day.windDegrees);
    xml.open("weather")
        .element("date", day.date.text())
        .element("tempMaxC", whole(day.maxC))
        .element("tempMaxF", fahrenheit(day.maxC))
        .element("tempMinC", whole(day.minC))
        .element("tempMinF", fahrenheit(day.minC))
        .element("windspeedMiles", miles(day.windMps))
        .element("windspeedKmph", kmph(day.windMps))
        .element("winddirection", point.code)
        .element("winddir16Point", point.code)
        .element("winddirDegree", whole(day.windDegrees))
        .element("weatherCode", std::to_string(codes.wwoCode))
        .empty("weatherIconUrl")
        .cdata("weatherDesc", codes.wwoText)
        .element("precipMM", TextFormat::fixed(day.precipitationMm, 1))
        .close();
}

} // namespace

namespace WwoReply {

std::string forecast(const City& city, const WeatherGenerator& weather, std::int64_t now, int days,
                     bool includeLocation) {
    XmlWriter xml;
    // Left open so that all the blocks nest inside it; finish writes its closing tag.
    xml.open("data");
    xml.open("request")
        .element("type", "City")
        .element("query", city.name + ", " + city.country)
        .close();
    if (includeLocation)
        writeLocation(xml, city);
    writeCurrent(xml, city, weather, now);
    // Counting in day numbers carries the loop over month and year ends. The first day written is
    // today, and a count of zero or less writes none.
    const std::int64_t today = WeatherGenerator::localDate(city, now).dayNumber();
    for (int i = 0; i < days; ++i)
        writeDay(xml, weather.day(city, CalendarDate::fromDayNumber(today + i)));
    return xml.finish();
}

std::string error(std::string_view message) {
    XmlWriter xml;
    // Both open elements are closed by finish. The message is escaped there as text, so it may
    // hold markup characters.
    xml.open("data").open("error").element("msg", message);
    return xml.finish();
}

std::string cityNotFound() {
    return error("Unable to find any matching weather location to the query submitted!");
}

} // namespace WwoReply
