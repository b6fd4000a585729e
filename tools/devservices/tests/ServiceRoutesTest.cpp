/*
 * Sends paths and query parameters straight to the routing code, without a network, and checks
 * status, content type and body. The helpers build complete, valid queries, and the tests then
 * remove or replace single parameters to see how each service reacts. The services report failure
 * in their own ways, some by HTTP status and some inside the body, so the expectations differ from
 * path to path.
 */
#include "ServiceRoutes.h"
#include "XmlReading.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t now = 1736936400; // 2025-01-15 10:20:00 UTC

class ServiceRoutesTest : public ::testing::Test {
protected:
    // Passes the fixed instant along, so that forecasts do not depend on the day the tests run.
    ServiceReply get(std::string_view path, ServiceRoutes::Query query) const {
        return routes.answer(path, query, now);
    }

    // routes is constructed from weather, and members are initialised in the order of their
    // declaration, so weather has to stay above it.
    WeatherGenerator weather;
    ServiceRoutes routes{Gazetteer::builtIn(), weather};
};

using Query = ServiceRoutes::Query;

// A complete WWO query with a key that is not empty; passing an empty city or key produces the
// refusals tested below.
const Query wwo(std::string city, std::string key = "k") {
    return {{"q", city},
            {"format", "xml"},
            {"num_of_days", "5"},
            {"includelocation", "yes"},
            {"key", key}};
}

// The OWM counterpart, whose key parameter is called APPID. It asks for five entries, so a test of
// the default number has to erase cnt first.
const Query owm(std::string city, std::string key = "k") {
    return {{"q", city}, {"mode", "xml"}, {"units", "metric"}, {"cnt", "5"}, {"APPID", key}};
}

TEST_F(ServiceRoutesTest, EachServiceAnswersAKnownCityInItsOwnFormat) {
    const ServiceReply world = get(ServiceRoutes::wwoPath, wwo("Milan, Italy"));
    EXPECT_EQ(world.status, 200);
    EXPECT_EQ(world.contentType, "application/xml; charset=utf-8");
    EXPECT_EQ(textAt(parsedXml(world.body), "nearest_area/country"), "Italy");

    const ServiceReply daily = get(ServiceRoutes::owmDailyPath, owm("Москва"));
    EXPECT_EQ(daily.status, 200);
    const QDomDocument dailyXml = parsedXml(daily.body);
    EXPECT_EQ(textAt(dailyXml, "location/name"), "Moscow");
    EXPECT_EQ(children(elementAt(dailyXml, "forecast"), "time").size(), 5u);

    // Without cnt the three-hourly forecast gives 40 slots, which is five days.
    Query hourly = owm("São Paulo");
    hourly.erase("cnt");
    const ServiceReply threeHourly = get(ServiceRoutes::owmThreeHourlyPath, hourly);
    EXPECT_EQ(threeHourly.status, 200);
    EXPECT_EQ(children(elementAt(parsedXml(threeHourly.body), "forecast"), "time").size(), 40u);
}

TEST_F(ServiceRoutesTest, UnknownCitiesGetEachServiceOwnNotFoundReply) {
    const ServiceReply world = get(ServiceRoutes::wwoPath, wwo("Atlantis"));
    // WWO reports an unknown city with status 200 and an error element, so a client cannot rely on
    // the status; OWM below answers 404 with JSON.
    EXPECT_EQ(world.status, 200);
    EXPECT_EQ(textAt(parsedXml(world.body), "error/msg"),
              "Unable to find any matching weather location to the query submitted!");
    for (std::string_view path : {ServiceRoutes::owmDailyPath, ServiceRoutes::owmThreeHourlyPath}) {
        const ServiceReply reply = get(path, owm("Atlantis"));
        EXPECT_EQ(reply.status, 404);
        EXPECT_EQ(reply.body, R"({"message":"","cod":"404"})");
    }
    // When a parameter repeats, the first value is the one used.
    Query twice = owm("Atlantis");
    twice.emplace("q", "Milan");
    EXPECT_EQ(get(ServiceRoutes::owmDailyPath, twice).status, 404);
}

TEST_F(ServiceRoutesTest, MalformedRequestsGetTheServiceOwnKindOfError) {
    struct Case {
        const char* what;
        std::string_view path;
        Query query;
        int status;
        const char* contentType;
    };
    // The variants start from a query that works and differ from it in one parameter, so the
    // status can be put down to that change.
    Query noKey = owm("Milan");
    noKey.erase("APPID");
    Query lowerCaseKey = noKey;
    lowerCaseKey.emplace("appid", "k");
    Query noMode = owm("Milan");
    noMode.erase("mode");
    Query json = wwo("Milan");
    // The old value has to be erased first: where a parameter repeats, the first one counts, and
    // the added json would have no effect.
    json.erase("format");
    json.emplace("format", "json");
    // A missing key and an empty one are treated alike, with 403 from WWO and 401 from OWM. OWM
    // also accepts its key name in lower case, and it sends errors as JSON although its forecasts
    // are XML.
    const Case cases[] = {
        {"WWO without a key", ServiceRoutes::wwoPath, {{"q", "Milan"}}, 403, "xml"},
        {"WWO with an empty key", ServiceRoutes::wwoPath, wwo("Milan", ""), 403, "xml"},
        {"WWO without a city", ServiceRoutes::wwoPath, wwo(""), 400, "xml"},
        {"WWO asked for JSON", ServiceRoutes::wwoPath, json, 400, "xml"},
        {"OWM without a key", ServiceRoutes::owmDailyPath, noKey, 401, "json"},
        {"OWM with an empty key", ServiceRoutes::owmThreeHourlyPath, owm("Milan", ""), 401, "json"},
        {"OWM key in lower case", ServiceRoutes::owmDailyPath, lowerCaseKey, 200, "xml"},
        {"OWM without mode=xml", ServiceRoutes::owmDailyPath, noMode, 400, "json"},
        {"OWM without a city", ServiceRoutes::owmDailyPath, owm(""), 400, "json"},
        {"unknown path", "/data/2.5/weather", owm("Milan"), 404, "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ServiceReply reply = get(c.path, c.query);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_NE(reply.contentType.find(c.contentType), std::string::npos);
        // Successful XML replies have no error element, so the message is looked for in refusals
        // alone.
        if (std::string_view(c.contentType) == "xml" && c.status != 200) {
            EXPECT_FALSE(textAt(parsedXml(reply.body), "error/msg").empty());
        }
    }
}

TEST_F(ServiceRoutesTest, CountsStayWithinWhatTheServiceOffers) {
    // Replaces cnt in a valid query and counts the days that come back.
    const auto days = [&](const char* count) {
        Query query = owm("Milan");
        query.erase("cnt");
        query.emplace("cnt", count);
        return children(
                   elementAt(parsedXml(get(ServiceRoutes::owmDailyPath, query).body), "forecast"),
                   "time")
            .size();
    };
    EXPECT_EQ(days("3"), 3u);
    // Numbers outside the range are brought to its nearest end, 99 to 16 and 0 to 1, while text
    // that is no number gives the default of 7.
    EXPECT_EQ(days("99"), 16u);
    EXPECT_EQ(days("0"), 1u);
    EXPECT_EQ(days("five"), 7u);
    // This is one more than a signed 32-bit integer holds. It counts as unreadable and gives 7; it
    // is not cut down to 16.
    EXPECT_EQ(days("2147483648"), 7u);
}

TEST_F(ServiceRoutesTest, TimeZoneFollowsTheTimestampAndRefusesBadQueries) {
    const auto zone = [&](const char* location, const char* timestamp) {
        return parsedXml(get(ServiceRoutes::timeZonePath,
                             {{"location", location}, {"timestamp", timestamp}, {"sensor", "true"}})
                             .body);
    };
    const QDomDocument winter = zone("45.4642,9.19", "1736936400");
    EXPECT_EQ(textAt(winter, "status"), "OK");
    EXPECT_EQ(textAt(winter, "dst_offset"), "0.0000000");
    // This timestamp falls in July 2025, when Milan has summer time.
    EXPECT_EQ(textAt(zone("45.4642,9.19", "1752000000"), "dst_offset"), "3600.0000000");
    EXPECT_EQ(textAt(zone("19.076,72.8777", "1736936400"), "raw_offset"), "19800.0000000");
    // No city is near this point, so the offset comes from the longitude: -120 / 15 is -8 hours,
    // or -28800 seconds.
    EXPECT_EQ(textAt(zone("-40,-120", "1736936400"), "raw_offset"), "-28800.0000000");
    // In turn: no text, one number, a word, a latitude above 90, a longitude above 180 and a wrong
    // separator.
    for (const char* location : {"", "45.46", "abc,9", "95,9", "45,181", "45;9"})
        EXPECT_EQ(textAt(zone(location, "1736936400"), "status"), "INVALID_REQUEST") << location;
    EXPECT_EQ(textAt(zone("45.4642,9.19", "soon"), "status"), "INVALID_REQUEST");
    const ServiceReply missingTime = get(ServiceRoutes::timeZonePath, {{"location", "45,9"}});
    EXPECT_EQ(textAt(parsedXml(missingTime.body), "status"), "INVALID_REQUEST");
    // The queries above carry no key and are answered, so a key is optional here; one that is
    // present but empty is refused.
    const ServiceReply emptyKey =
        get(ServiceRoutes::timeZonePath, {{"location", "45,9"}, {"timestamp", "0"}, {"key", ""}});
    EXPECT_EQ(textAt(parsedXml(emptyKey.body), "status"), "REQUEST_DENIED");
}

TEST_F(ServiceRoutesTest, GeocodingNamesTheNearbyCityOnly) {
    const auto status = [&](const char* latlng) {
        return textAt(parsedXml(get(ServiceRoutes::geocodePath,
                                    {{"latlng", latlng}, {"sensor", "true"}, {"language", "en"}})
                                    .body),
                      "status");
    };
    EXPECT_EQ(status("45.47,9.2"), "OK");
    // A plus sign and a space after the comma are accepted in coordinates.
    EXPECT_EQ(status("+45.47, +9.2"), "OK");
    EXPECT_EQ(status("46.9,9.0"), "OK");            // about 65 km from Zürich
    EXPECT_EQ(status("46.4,10.5"), "ZERO_RESULTS"); // over 100 km from any city we know
    // A point in the open Atlantic gives a proper reply with no results, which is kept apart from
    // the malformed input below.
    EXPECT_EQ(status("0,-30"), "ZERO_RESULTS");
    EXPECT_EQ(status("45.47"), "INVALID_REQUEST");
    // A third number makes the whole text invalid; the first two are not used by themselves.
    EXPECT_EQ(status("45.47,9.2,1"), "INVALID_REQUEST");
    const QDomDocument near = parsedXml(
        get(ServiceRoutes::geocodePath, {{"latlng", "46.9,9.0"}, {"sensor", "true"}}).body);
    // The road leads here too, although the point lies some 65 km from the city that the address
    // names.
    EXPECT_EQ(textAt(near, "result/address_component/type"), "route");
    EXPECT_EQ(textAt(near, "result/formatted_address"),
              "Unnamed Road, Zürich, Zurich, Switzerland");
}

} // namespace
