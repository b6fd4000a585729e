/*
 * Writes weather forecasts as XML, by day or in three-hour slots, and errors as JSON. Both
 * forecasts begin with the same heading, then ask the weather generator for each period and pass
 * its values through shared element writers. The generator's values stay in Celsius and metres per
 * second until they are written, where the chosen units are applied.
 */
#include "OwmReply.h"

#include "SunTimes.h"
#include "TextFormat.h"
#include "WindText.h"
#include "XmlWriter.h"

using TextFormat::decimal;

namespace OwmReply {

namespace {

// 20 °C is written as 20 in metric, 68 in imperial and 293.15 in standard units.
std::string temperature(double celsius, Units units) {
    switch (units) {
    case Units::Metric:
        return decimal(celsius, 2);
    case Units::Imperial:
        return decimal(celsius * 1.8 + 32, 2);
    case Units::Standard:
        return decimal(celsius + 273.15, 2);
    }
    return decimal(celsius, 2);
}

// Has to name the same scale that temperature() converts to for each unit system.
const char* temperatureUnit(Units units) {
    return units == Units::Metric ? "celsius" : units == Units::Imperial ? "fahrenheit" : "kelvin";
}

// Under imperial units the "mps" attribute holds miles per hour: 10 m/s is written as 22.37. The
// force name is still chosen from the unconverted metres per second.
void writeWind(XmlWriter& xml, double degrees, double mps, Units units) {
    const WindText::Compass point = WindText::pointOf(degrees);
    xml.empty("windDirection",
              {{"deg", decimal(degrees, 0)}, {"code", point.code}, {"name", point.name}});
    const bool imperial = units == Units::Imperial;
    xml.empty("windSpeed", {{"mps", decimal(imperial ? mps / 0.44704 : mps, 2)},
                            {"unit", imperial ? "mph" : "m/s"},
                            {"name", WindText::forceName(mps)}});
}

void writeSymbol(XmlWriter& xml, Condition condition, bool daylight) {
    const ConditionCodes& codes = codesOf(condition);
    xml.empty("symbol", {{"number", std::to_string(codes.owmCode)},
                         {"name", codes.owmName},
                         {"var", std::string(codes.owmIcon) + (daylight ? "d" : "n")}});
}

// Dry conditions and zero amounts still get an element, but one without attributes. A null period
// leaves out the unit, as the daily forecast does.
void writePrecipitation(XmlWriter& xml, Condition condition, double millimetres,
                        const char* period) {
    const Precipitation kind = codesOf(condition).precipitation;
    if (kind == Precipitation::None || millimetres <= 0) {
        xml.empty("precipitation");
        return;
    }
    XmlWriter::Attributes attributes;
    if (period != nullptr)
        attributes.emplace_back("unit", period);
    attributes.emplace_back("value", decimal(millimetres, 2));
    // Every wet kind other than snow is reported as rain.
    attributes.emplace_back("type", kind == Precipitation::Snow ? "snow" : "rain");
    xml.empty("precipitation", attributes);
}

// The name follows the cloud cover, not the condition shown in the symbol. The lower bounds are
// inclusive: 10 % is level 0, 11 % level 1, 25 % level 2, 51 % level 3 and 85 % level 4.
void writeClouds(XmlWriter& xml, int percent) {
    const int level = percent < 11 ? 0 : percent < 25 ? 1 : percent < 51 ? 2 : percent < 85 ? 3 : 4;
    xml.empty("clouds", {{"value", codesOf(skyOfLevel(level)).owmName},
                         {"all", std::to_string(percent)},
                         {"unit", "%"}});
}

// What both forecasts carry before their slots: the place, the credits, the sun.
void writeHeading(XmlWriter& xml, const City& city, std::int64_t now) {
    // Left open on return, so that the forecast the caller opens next sits inside it.
    xml.open("weatherdata");
    xml.open("location")
        .element("name", city.name)
        .empty("type")
        .element("country", city.countryCode)
        .empty("timezone")
        .empty("location", {{"altitude", std::to_string(city.elevationMetres)},
                            {"latitude", decimal(city.latitude, 4)},
                            {"longitude", decimal(city.longitude, 4)}})
        .close();
    xml.empty("credit");
    xml.open("meta").empty("lastupdate").element("calctime", "0.0021").empty("nextupdate").close();
    // These are the sun times of the city's local date at the moment of the request, even when the
    // forecast runs over several days.
    const SunTimes sun = SunTimes::of(city, WeatherGenerator::localDate(city, now));
    xml.empty("sun", {{"rise", utcStamp(sun.rise)}, {"set", utcStamp(sun.set)}});
}

} // namespace

// The match is exact and case-sensitive; any other name, an empty one included, means standard
// units.
Units unitsNamed(std::string_view name) {
    if (name == "metric")
        return Units::Metric;
    if (name == "imperial")
        return Units::Imperial;
    return Units::Standard;
}

std::string daily(const City& city, const WeatherGenerator& weather, std::int64_t now, int days,
                  Units units) {
    XmlWriter xml;
    writeHeading(xml, city, now);
    xml.open("forecast");
    // Days are labelled with UTC dates from today's, while each holds the weather of the
    // city's local date: clients shift the labels by a day where the local date differs.
    const std::int64_t today = WeatherGenerator::localDate(city, now).dayNumber();
    // At 13:00 UTC a city at +12:00 is already at 01:00 the next day, so the first entry carries
    // the UTC date but the following date's weather.
    const std::int64_t utcToday = floorDiv(now, secondsPerDay);
    for (int i = 0; i < days; ++i) {
        const DayWeather day = weather.day(city, CalendarDate::fromDayNumber(today + i));
        xml.open("time", {{"day", CalendarDate::fromDayNumber(utcToday + i).text()}});
        // A whole day has no night variant, so its symbol takes the day icon.
        writeSymbol(xml, day.condition, true);
        writePrecipitation(xml, day.condition, day.precipitationMm, nullptr);
        writeWind(xml, day.windDegrees, day.windMps, units);
        xml.empty("temperature", {{"day", temperature(day.temperatureAt(13), units)},
                                  {"min", temperature(day.minC, units)},
                                  {"max", temperature(day.maxC, units)},
                                  {"night", temperature(day.temperatureAt(23), units)},
                                  {"eve", temperature(day.temperatureAt(18), units)},
                                  {"morn", temperature(day.temperatureAt(8), units)}});
        xml.empty("pressure", {{"unit", "hPa"}, {"value", decimal(day.pressureHpa, 2)}});
        xml.empty("humidity", {{"value", decimal(day.humidity, 0)}, {"unit", "%"}});
        // The cover comes from the day's condition, whereas the three-hour slots carry a figure of
        // their own.
        writeClouds(xml, codesOf(day.condition).cloudsPercent);
        xml.close();
    }
    return xml.finish();
}

std::string threeHourly(const City& city, const WeatherGenerator& weather, std::int64_t now,
                        int slotCount, Units units) {
    XmlWriter xml;
    writeHeading(xml, city, now);
    xml.open("forecast");
    // Rounds down to a three-hour boundary in UTC, so the first slot contains the present moment:
    // 1000000 gives 92 whole slots and a start at 993600.
    const std::int64_t first = floorDiv(now, 10800) * 10800;
    for (int i = 0; i < slotCount; ++i) {
        const std::int64_t from = first + std::int64_t{i} * 10800;
        const SlotWeather slot = weather.at(city, from);
        // Worked out for each slot, since the slots can cross into another local date. The start
        // of the slot decides between the day and night icon.
        const bool daylight =
            SunTimes::of(city, WeatherGenerator::localDate(city, from)).isDaylight(from);
        const std::string value = temperature(slot.temperatureC, units);
        xml.open("time", {{"from", utcStamp(from)}, {"to", utcStamp(from + 10800)}});
        writeSymbol(xml, slot.condition, daylight);
        writePrecipitation(xml, slot.condition, slot.precipitationMm, "3h");
        writeWind(xml, slot.windDegrees, slot.windMps, units);
        // A slot has a single temperature, so the minimum and maximum repeat it.
        xml.empty(
            "temperature",
            {{"unit", temperatureUnit(units)}, {"value", value}, {"min", value}, {"max", value}});
        xml.empty("pressure", {{"unit", "hPa"}, {"value", decimal(slot.pressureHpa, 2)}});
        xml.empty("humidity", {{"value", decimal(slot.humidity, 0)}, {"unit", "%"}});
        writeClouds(xml, slot.cloudsPercent);
        xml.close();
    }
    return xml.finish();
}

// Quotes and backslashes are escaped, while control characters such as line breaks are dropped,
// which keeps the JSON string valid. The unsigned cast keeps UTF-8 bytes from 0x80 up, which would
// be negative, and so lost, where char is signed.
std::string error(int code, std::string_view message) {
    std::string escaped;
    for (char c : message) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        if (static_cast<unsigned char>(c) >= 0x20)
            escaped += c;
    }
    return "{\"cod\":" + std::to_string(code) + ",\"message\":\"" + escaped + "\"}";
}

// The code is a string here, while error() writes it as a number.
std::string cityNotFound() {
    return R"({"message":"","cod":"404"})";
}

} // namespace OwmReply
