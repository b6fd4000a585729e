/*
 * Builds replies for the weather, time-zone and geocoding services and reads them back through an
 * XML parser, checking the elements and attributes that the client depends on. The instant is
 * passed in as a fixed number, so dates and offsets can be compared with literals. Small helpers
 * repeat the client's own reading of dates and places. One test compares the two weather services
 * with each other, because both have to describe the same days.
 */
#include "Gazetteer.h"
#include "GeocodeReply.h"
#include "OwmReply.h"
#include "TextFormat.h"
#include "TimeZoneReply.h"
#include "WwoReply.h"
#include "XmlReading.h"
#include "XmlWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// 2025-01-15 10:20:00 UTC, a Wednesday.
constexpr std::int64_t now = 1736936400;

// The result of find is dereferenced unchecked, so name has to be one that the built-in table
// knows.
const City& city(const char* name) {
    return *Gazetteer::builtIn().find(name);
}

// Codes that the app has pictures for, in each family.
const std::set<int> wwoCodes = {113, 116, 119, 122, 143, 248, 263, 266, 296, 299,
                                308, 311, 317, 323, 326, 332, 338, 359, 386, 389};
const std::set<int> owmCodes = {200, 201, 202, 300, 301, 500, 501, 502, 503, 511, 600, 601,
                                602, 611, 621, 701, 721, 731, 741, 800, 801, 802, 803, 804};

// stoi throws when there is no leading number, so a missing element fails the test and does not
// pass for zero.
int number(const std::string& text) {
    return std::stoi(text);
}

TEST(XmlWriter, IndentsEscapesAndSelfClosesEmptyElements) {
    // No call closes root: finish does that. The bell character is dropped because XML 1.0 does
    // not allow it, while the tab is kept.
    XmlWriter xml;
    xml.open("root", {{"a", "x\"<y>&"}})
        .element("text", "Tom & Jerry <3")
        .empty("nothing", {{"b", "1"}})
        .element("blank", "")
        .cdata("wording", "a]]>b")
        .element("controls", std::string("bell\x07tab\t"));
    // A CDATA section ends at the first ]]>, so that sequence is divided between two sections: the
    // first holds a]] and the second >b.
    EXPECT_EQ(xml.finish(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<root a=\"x&quot;&lt;y&gt;&amp;\">\n"
                            "  <text>Tom &amp; Jerry &lt;3</text>\n"
                            "  <nothing b=\"1\"/>\n"
                            "  <blank/>\n"
                            "  <wording><![CDATA[a]]]]><![CDATA[>b]]></wording>\n"
                            "  <controls>belltab\t</controls>\n"
                            "</root>\n");
    // Reading the divided sections back has to give the original text in one piece.
    XmlWriter split;
    split.open("r").cdata("w", "a]]>b");
    EXPECT_EQ(textAt(parsedXml(split.finish()), "w"), "a]]>b");
}

TEST(TextFormat, WritesNumbersInTheirShortestForm) {
    EXPECT_EQ(TextFormat::decimal(12.5, 2), "12.5");
    EXPECT_EQ(TextFormat::decimal(10.0, 2), "10");
    // A value that rounds to zero loses its minus sign, here and in fixed below.
    EXPECT_EQ(TextFormat::decimal(-0.001, 2), "0");
    EXPECT_EQ(TextFormat::decimal(-3.456, 2), "-3.46");
    EXPECT_EQ(TextFormat::fixed(3600, 7), "3600.0000000");
    EXPECT_EQ(TextFormat::fixed(-0.01, 1), "0.0");
    // Halves go up, not away from zero: 2.5 becomes 3, but -2.5 becomes -2.
    EXPECT_EQ(TextFormat::rounded(2.5), 3);
    EXPECT_EQ(TextFormat::rounded(-2.5), -2);
    EXPECT_EQ(TextFormat::clock12(now), "10:20 AM");
    // The 12-hour clock has no hour 0, so 12:20 UTC is 12:20 PM and 00:20 UTC is 12:20 AM.
    EXPECT_EQ(TextFormat::clock12(now + 2 * 3600), "12:20 PM");
    EXPECT_EQ(TextFormat::clock12(now - 10 * 3600), "12:20 AM");
}

TEST(WwoReply, CarriesWhatTheAppReadsPrettyPrinted) {
    const WeatherGenerator weather;
    const std::string text = WwoReply::forecast(city("Milan"), weather, now, 5, true);
    // Layout, self-closed tags and CDATA marks are checked in the raw text, because they no longer
    // show once the reply is parsed.
    EXPECT_NE(text.find("\n  <current_condition>\n    <observation_time>"), std::string::npos);
    EXPECT_NE(text.find("<weatherIconUrl/>"), std::string::npos);
    EXPECT_NE(text.find("<weatherDesc><![CDATA["), std::string::npos);

    const QDomDocument reply = parsedXml(text);
    EXPECT_EQ(reply.documentElement().tagName(), "data");
    EXPECT_EQ(textAt(reply, "nearest_area/country"), "Italy");
    EXPECT_TRUE(wwoCodes.count(number(textAt(reply, "current_condition/weatherCode"))));
    EXPECT_FALSE(textAt(reply, "current_condition/weatherDesc").empty());
    const int humidity = number(textAt(reply, "current_condition/humidity"));
    EXPECT_TRUE(humidity > 0 && humidity <= 100);
    const std::vector<QDomElement> days = children(reply.documentElement(), "weather");
    // Ends the test on a wrong count, before days[4] is read below.
    ASSERT_EQ(days.size(), 5u);
    EXPECT_EQ(days[0].firstChildElement("date").text(), "2025-01-15");
    EXPECT_EQ(days[4].firstChildElement("date").text(), "2025-01-19");
    // The current temperature has to lie within the range given for the first day, or the reply
    // would contradict itself.
    const int current = number(textAt(reply, "current_condition/temp_C"));
    EXPECT_GE(current, number(days[0].firstChildElement("tempMinC").text().toStdString()));
    EXPECT_LE(current, number(days[0].firstChildElement("tempMaxC").text().toStdString()));
    for (const QDomElement& day : days)
        EXPECT_TRUE(wwoCodes.count(day.firstChildElement("weatherCode").text().toInt()));

    // The last argument decides whether the place is included, and the one before it sets the
    // number of days.
    const QDomDocument without =
        parsedXml(WwoReply::forecast(city("Milan"), weather, now, 2, false));
    EXPECT_TRUE(elementAt(without, "nearest_area").isNull());
    EXPECT_EQ(children(without.documentElement(), "weather").size(), 2u);
}

TEST(WwoReply, NotFoundIsTheServiceOwnErrorMessage) {
    EXPECT_EQ(textAt(parsedXml(WwoReply::cityNotFound()), "error/msg"),
              "Unable to find any matching weather location to the query submitted!");
}

TEST(OwmReply, DailyCarriesWhatTheAppReads) {
    const WeatherGenerator weather;
    const QDomDocument reply =
        parsedXml(OwmReply::daily(city("Zürich"), weather, now, 5, OwmReply::Units::Metric));
    EXPECT_EQ(reply.documentElement().tagName(), "weatherdata");
    EXPECT_EQ(textAt(reply, "location/name"), "Zürich");
    EXPECT_EQ(textAt(reply, "location/country"), "CH");
    const QDomElement position = elementAt(reply, "location/location");
    EXPECT_EQ(attribute(position, "latitude"), "47.3769");
    EXPECT_EQ(attribute(position, "longitude"), "8.5417");
    // The days are the time children of forecast. The reply has further elements beside it, such
    // as location, so the count is taken under forecast alone.
    const std::vector<QDomElement> days = children(elementAt(reply, "forecast"), "time");
    ASSERT_EQ(days.size(), 5u);
    EXPECT_EQ(attribute(days[0], "day"), "2025-01-15");
    for (const QDomElement& day : days) {
        const QDomElement symbol = day.firstChildElement("symbol");
        EXPECT_TRUE(owmCodes.count(symbol.attribute("number").toInt()));
        EXPECT_FALSE(attribute(symbol, "name").empty());
        // The day temperature has to lie between min and max, with equality allowed for rounded
        // values.
        const QDomElement temperature = day.firstChildElement("temperature");
        const double min = temperature.attribute("min").toDouble();
        EXPECT_LE(min, temperature.attribute("day").toDouble());
        EXPECT_LE(temperature.attribute("day").toDouble(), temperature.attribute("max").toDouble());
        EXPECT_FALSE(day.firstChildElement("humidity").attribute("value").isEmpty());
    }
}

// The client's shift of the daily labels: +1 when the city's clock has passed midnight
// beyond the UTC date, -1 when it has not reached the UTC date yet.
int labelShift(std::int64_t instant, const QDomDocument& timeZone) {
    const double offsetHours =
        (std::stoi(textAt(timeZone, "raw_offset")) + std::stoi(textAt(timeZone, "dst_offset"))) /
        3600.0;
    const std::int64_t secondOfDay = instant % secondsPerDay;
    const double sum = static_cast<double>(secondOfDay / 3600) +
                       static_cast<double>(secondOfDay / 60 % 60) / 60 + offsetHours;
    return sum > 24 ? 1 : sum < 0 ? -1 : 0;
}

// Takes year, month and day in that order, divided by dashes. The parts are indexed unchecked, so
// the text needs all three of them.
CalendarDate dateOf(const QString& text) {
    const QStringList parts = text.split('-');
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
}

// Both services tell the same story about each day, and once the client has shifted the
// daily labels as the time-zone reply tells it, both show the city's own weekdays.
TEST(OwmReply, AgreesWithWorldWeatherOnlineAboutEachDay) {
    const WeatherGenerator weather;
    for (const char* name : {"Milan", "Apia", "Kiritimati", "Honolulu", "Mumbai"}) {
        // The instants are 10:20, 22:20 and 00:20 UTC. Far from Greenwich they put the city's date
        // after or before the UTC date: at 22:20 Apia, at +13:00, is already in the next day, and
        // at 00:20 Honolulu, at -10:00, is still in the previous one.
        for (std::int64_t instant : {now, now + 12 * 3600, now - 10 * 3600}) {
            const City& place = city(name);
            SCOPED_TRACE(std::string(name) + " at " + utcStamp(instant));
            const QDomDocument owm =
                parsedXml(OwmReply::daily(place, weather, instant, 5, OwmReply::Units::Metric));
            const QDomDocument wwo =
                parsedXml(WwoReply::forecast(place, weather, instant, 5, true));
            const std::vector<QDomElement> owmDays = children(elementAt(owm, "forecast"), "time");
            const std::vector<QDomElement> wwoDays = children(wwo.documentElement(), "weather");
            // The loop below uses one index for both lists, so their lengths have to agree first.
            ASSERT_EQ(owmDays.size(), wwoDays.size());

            // The two services label the first day differently: WWO by the city's own date, OWM by
            // the UTC date. The content of the entry still belongs to the city's day in both.
            const CalendarDate localToday = WeatherGenerator::localDate(place, instant);
            EXPECT_EQ(dateOf(wwoDays[0].firstChildElement("date").text()), localToday);
            EXPECT_EQ(attribute(owmDays[0], "day"), utcStamp(instant).substr(0, 10));
            const int shift = labelShift(instant, parsedXml(TimeZoneReply::ofCity(place, instant)));
            // Adding 7 before the remainder keeps the result from going negative: weekday 0 with a
            // shift of -1 gives 6.
            EXPECT_EQ((dateOf(owmDays[0].attribute("day")).weekday() + shift + 7) % 7,
                      localToday.weekday());

            // Entries with the same index describe the same local day, even where their date
            // labels differ by one.
            for (std::size_t i = 0; i < owmDays.size(); ++i) {
                const int owmCode =
                    owmDays[i].firstChildElement("symbol").attribute("number").toInt();
                const int wwoCode = wwoDays[i].firstChildElement("weatherCode").text().toInt();
                // It is not enough that both codes are valid by themselves; they have to come from
                // one and the same Condition. The search tries the values from 0 up to
                // HeavyThunderstorm, so a condition placed after that one would not be found.
                bool pairSeen = false;
                for (int c = 0; c <= static_cast<int>(Condition::HeavyThunderstorm); ++c) {
                    const ConditionCodes& codes = codesOf(static_cast<Condition>(c));
                    pairSeen |= codes.owmCode == owmCode && codes.wwoCode == wwoCode;
                }
                EXPECT_TRUE(pairSeen) << owmCode << " / " << wwoCode;
                // WWO gives the maximum in whole degrees, so the OWM figure goes through
                // TextFormat::rounded before the two are compared.
                const double max =
                    owmDays[i].firstChildElement("temperature").attribute("max").toDouble();
                EXPECT_EQ(TextFormat::rounded(max),
                          wwoDays[i].firstChildElement("tempMaxC").text().toInt());
            }
        }
    }
}

TEST(OwmReply, ThreeHourlyHoldsFortyConsecutiveSlotsWithinTheirDays) {
    const WeatherGenerator weather;
    const City& mumbai = city("Mumbai"); // +05:30 all year
    // Slots begin on UTC multiples of three hours, and the first is the one already running: for
    // 10:20 it starts at 09:00.
    const QDomDocument reply =
        parsedXml(OwmReply::threeHourly(mumbai, weather, now, 40, OwmReply::Units::Metric));
    EXPECT_EQ(textAt(reply, "location/name"), "Mumbai");
    EXPECT_EQ(textAt(reply, "location/country"), "IN");
    const std::vector<QDomElement> forecastSlots = children(elementAt(reply, "forecast"), "time");
    ASSERT_EQ(forecastSlots.size(), 40u);
    EXPECT_EQ(attribute(forecastSlots[0], "from"), "2025-01-15T09:00:00");
    EXPECT_EQ(attribute(forecastSlots[0], "to"), "2025-01-15T12:00:00");
    // Slot 39 starts 39 * 3 = 117 hours after the first, which is 4 days and 21 hours: from the
    // 15th at 09:00 to the 20th at 06:00.
    EXPECT_EQ(attribute(forecastSlots[39], "from"), "2025-01-20T06:00:00");
    for (std::size_t i = 0; i < forecastSlots.size(); ++i) {
        // 1736931600 is 09:00 UTC, 4800 seconds before now, and 10800 seconds are three hours.
        // Checking both ends against this grid rules out gaps and overlaps.
        const std::int64_t from = 1736931600 + static_cast<std::int64_t>(i) * 10800;
        EXPECT_EQ(attribute(forecastSlots[i], "from"), utcStamp(from));
        EXPECT_EQ(attribute(forecastSlots[i], "to"), utcStamp(from + 10800));
        const QDomElement symbol = forecastSlots[i].firstChildElement("symbol");
        EXPECT_TRUE(owmCodes.count(symbol.attribute("number").toInt()));
        EXPECT_FALSE(attribute(symbol, "name").empty());
        EXPECT_FALSE(
            forecastSlots[i].firstChildElement("windDirection").attribute("deg").isEmpty());
        EXPECT_FALSE(forecastSlots[i].firstChildElement("windSpeed").attribute("mps").isEmpty());
        const int humidity =
            forecastSlots[i].firstChildElement("humidity").attribute("value").toInt();
        EXPECT_TRUE(humidity > 0 && humidity <= 100);
        const double value =
            forecastSlots[i].firstChildElement("temperature").attribute("value").toDouble();
        // The day is the one on which the slot starts by Mumbai's clock. The slot from 18:00 UTC
        // starts at 23:30 and still belongs to the old day, although most of it lies after
        // midnight; the one from 21:00 UTC starts at 02:30 on the next day.
        const DayWeather day = weather.day(mumbai, WeatherGenerator::localDate(mumbai, from));
        // The limits are widened to the next hundredth, which leaves room for rounding in the
        // reply: a maximum of 24.126 may appear as 24.13.
        EXPECT_GE(value, std::floor(day.minC * 100) / 100);
        EXPECT_LE(value, std::ceil(day.maxC * 100) / 100);
    }
}

TEST(OwmReply, ConvertsUnitsAndGivesTheExactNotFoundText) {
    const WeatherGenerator weather;
    // Builds a fresh one-slot reply per unit. City, generator and instant stay the same, so the
    // values may differ by the conversion alone.
    const auto firstValue = [&](OwmReply::Units units) {
        const QDomDocument reply =
            parsedXml(OwmReply::threeHourly(city("Milan"), weather, now, 1, units));
        return elementAt(reply, "forecast/time/temperature");
    };
    const QDomElement metric = firstValue(OwmReply::Units::Metric);
    EXPECT_EQ(attribute(metric, "unit"), "celsius");
    const double celsius = metric.attribute("value").toDouble();
    // The tolerance allows for both figures being rounded. At hundredths, an error of 0.005 in
    // celsius grows to 0.009 when multiplied by 1.8, and the converted value can add another
    // 0.005.
    EXPECT_NEAR(firstValue(OwmReply::Units::Imperial).attribute("value").toDouble(),
                celsius * 1.8 + 32, 0.02);
    EXPECT_NEAR(firstValue(OwmReply::Units::Standard).attribute("value").toDouble(),
                celsius + 273.15, 0.01);
    EXPECT_EQ(OwmReply::unitsNamed("imperial"), OwmReply::Units::Imperial);
    // An unknown unit name is no error: it falls back to Standard, which is kelvin.
    EXPECT_EQ(OwmReply::unitsNamed("bogus"), OwmReply::Units::Standard);
    // The two bodies differ in form: here cod is a string and comes last, while in error it is a
    // number and comes first. Quotes inside a message have to be escaped to keep the JSON valid.
    EXPECT_EQ(OwmReply::cityNotFound(), R"({"message":"","cod":"404"})");
    EXPECT_EQ(OwmReply::error(401, "bad \"key\""), R"({"cod":401,"message":"bad \"key\""})");
}

TEST(TimeZoneReply, OffsetsInSecondsWithDaylightSavingByTimestamp) {
    struct Case {
        const char* city;
        std::int64_t timestamp;
        const char* raw;
        const char* dst;
        const char* name;
    };
    // The raw offset stays the same all year, and daylight saving appears in dst alone. Milan, 180
    // days after January 15, is in mid-July and gains 3600; Sydney has its summer in January, so
    // it has the 3600 at now. The name changes along with dst.
    const Case cases[] = {
        {"Milan", now, "3600.0000000", "0.0000000", "Central European Standard Time"},
        {"Milan", now + 180 * secondsPerDay, "3600.0000000", "3600.0000000",
         "Central European Summer Time"},
        {"Sydney", now, "36000.0000000", "3600.0000000", "Australian Eastern Daylight Time"},
        {"Mumbai", now, "19800.0000000", "0.0000000", "India Standard Time"},
        {"Honolulu", now, "-36000.0000000", "0.0000000", "Hawaii-Aleutian Standard Time"},
        {"Apia", now, "46800.0000000", "0.0000000", "Apia Standard Time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.city);
        const QDomDocument reply = parsedXml(TimeZoneReply::ofCity(city(c.city), c.timestamp));
        EXPECT_EQ(reply.documentElement().tagName(), "TimeZoneResponse");
        EXPECT_EQ(textAt(reply, "status"), "OK");
        EXPECT_EQ(textAt(reply, "raw_offset"), c.raw);
        EXPECT_EQ(textAt(reply, "dst_offset"), c.dst);
        EXPECT_EQ(textAt(reply, "time_zone_name"), c.name);
    }
    // At sea the zone follows from the longitude, 15 degrees to the hour: -127.4 / 15 is -8.49,
    // rounded to -8 hours or -28800 seconds. Names of the Etc family carry the opposite sign, so
    // eight hours west is GMT+8.
    const QDomDocument sea = parsedXml(TimeZoneReply::nautical(-127.4));
    EXPECT_EQ(textAt(sea, "raw_offset"), "-28800.0000000");
    EXPECT_EQ(textAt(sea, "time_zone_id"), "Etc/GMT+8");
    // 3 degrees round to offset zero, and the name then has no sign or number.
    EXPECT_EQ(textAt(parsedXml(TimeZoneReply::nautical(3)), "time_zone_id"), "Etc/GMT");
    EXPECT_EQ(textAt(parsedXml(TimeZoneReply::failure("INVALID_REQUEST", "x")), "status"),
              "INVALID_REQUEST");
}

// How the app builds "City, Country" from a reverse-geocoding reply.
std::string cityText(const QDomDocument& reply) {
    const QDomElement result = elementAt(reply, "result");
    std::string cityPart;
    std::string countryPart;
    for (const QDomElement& component : children(result, "address_component")) {
        const QString type = component.firstChildElement("type").text();
        const std::string name = component.firstChildElement("long_name").text().toStdString();
        // The first match wins, so the order of components in the reply matters: a region placed
        // before the locality would be taken for the city.
        if (cityPart.empty() &&
            (type == "locality" || type.startsWith("administrative_area_level_")))
            cityPart = name + ", ";
        if (countryPart.empty() && type == "country")
            countryPart = name;
    }
    // Without a country the dashes take its place; without a city the text starts directly with
    // the country.
    return cityPart + (countryPart.empty() ? "-----" : countryPart);
}

TEST(GeocodeReply, FirstResultLeadsWithTheRoadThenTheCityAndCountry) {
    const QDomDocument reply = parsedXml(GeocodeReply::ofPoint(city("Milan"), 45.47, 9.2));
    EXPECT_EQ(reply.documentElement().tagName(), "GeocodeResponse");
    EXPECT_EQ(textAt(reply, "status"), "OK");
    // textAt follows the first element on each level, so this is the type of the first component
    // in the first result.
    EXPECT_EQ(textAt(reply, "result/address_component/type"), "route");
    EXPECT_EQ(cityText(reply), "Milan, Italy");
    // The location is the point that was asked for, written with seven decimals, and not the
    // position of the city.
    EXPECT_EQ(textAt(reply, "result/geometry/location/lat"), "45.4700000");
    EXPECT_EQ(children(reply.documentElement(), "result").size(), 4u);
    EXPECT_EQ(cityText(parsedXml(GeocodeReply::ofPoint(city("São Paulo"), -23.55, -46.63))),
              "São Paulo, Brazil");

    const QDomDocument none = parsedXml(GeocodeReply::failure("ZERO_RESULTS", ""));
    EXPECT_EQ(textAt(none, "status"), "ZERO_RESULTS");
    EXPECT_TRUE(elementAt(none, "result").isNull());
}

} // namespace
