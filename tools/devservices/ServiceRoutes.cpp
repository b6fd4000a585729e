/*
 * Turns a path and its decoded query into a complete reply for one of several imitated web
 * services. The path picks a handler, which checks the parameters in a fixed order and answers the
 * first problem with that service's own kind of error. It then looks up a city by name or by
 * nearest distance and leaves the body to the matching reply namespace. Handlers change no state;
 * the gazetteer and the weather generator are held by reference and must outlive the object.
 */
#include "ServiceRoutes.h"

#include "GeocodeReply.h"
#include "OwmReply.h"
#include "TimeZoneReply.h"
#include "WwoReply.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr const char* xmlType = "application/xml; charset=utf-8";
constexpr const char* jsonType = "application/json; charset=utf-8";

// Beyond these distances a point is taken to be nowhere near the city.
constexpr double geocodeReachKm = 100;
constexpr double timeZoneReachKm = 1000;

// An absent parameter gives nullopt and one sent without a value gives an empty string. The
// handlers rely on the difference: timeZone() accepts a request with no key but refuses an empty
// key.
std::optional<std::string> valueOf(const ServiceRoutes::Query& query, const char* name) {
    const auto found = query.find(name);
    if (found == query.end())
        return std::nullopt;
    return found->second;
}

// The whole text must be one number. from_chars stops at the first character it cannot use, so
// "5x" is caught by comparing the stop position with the end; a number too large for the type is
// refused as well.
template <typename Number> std::optional<Number> parsed(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

// A count from the query, kept within what the service offers; the default when unreadable.
int countOf(const ServiceRoutes::Query& query, const char* name, int fallback, int most) {
    const std::optional<std::string> text = valueOf(query, name);
    const std::optional<int> count = text ? parsed<int>(*text) : std::nullopt;
    // With a fallback of 5 and a limit of 14, "0" gives 1 and "99" gives 14, but "abc" gives 5. A
    // number too large for int counts as unreadable, so it gives the fallback and not the limit.
    return count ? std::clamp(*count, 1, most) : fallback;
}

struct Point {
    double latitude;
    double longitude;
};

// "LAT,LON" in decimal degrees, within range.
std::optional<Point> pointOf(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    const auto comma = text->find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    // from_chars accepts neither leading spaces nor a plus sign, so both are taken off first: "
    // +59.9" is read as 59.9.
    const auto trim = [](std::string_view part) {
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        if (!part.empty() && part.front() == '+')
            part.remove_prefix(1);
        return part;
    };
    // The views point into the caller's string, which outlives the parsing. With a second comma
    // the longitude part becomes "2,3", which does not parse as a whole, so the point is refused.
    const std::string_view all = *text;
    const std::optional<double> latitude = parsed<double>(trim(all.substr(0, comma)));
    const std::optional<double> longitude = parsed<double>(trim(all.substr(comma + 1)));
    if (!latitude || !longitude || *latitude < -90 || *latitude > 90 || *longitude < -180 ||
        *longitude > 180)
        return std::nullopt;
    return Point{*latitude, *longitude};
}

ServiceReply xml(int status, std::string body) {
    return {status, xmlType, std::move(body)};
}

ServiceReply json(int status, std::string body) {
    return {status, jsonType, std::move(body)};
}

} // namespace

ServiceRoutes::ServiceRoutes(const Gazetteer& gazetteer, const WeatherGenerator& weather)
    : gazetteer_(gazetteer), weather_(weather) {}

// The list must match the branches of answer(): a path missing here is refused even if answer()
// could handle it.
bool ServiceRoutes::serves(std::string_view path) {
    return path == wwoPath || path == owmDailyPath || path == owmThreeHourlyPath ||
           path == timeZonePath || path == geocodePath;
}

ServiceReply ServiceRoutes::answer(std::string_view path, const Query& query,
                                   std::int64_t now) const {
    if (path == wwoPath)
        return worldWeatherOnline(query, now);
    // The daily and the three-hourly forecast share one handler, since their checks are the same;
    // the flag picks the reply and the limits of cnt.
    if (path == owmDailyPath)
        return openWeatherMap(query, now, true);
    if (path == owmThreeHourlyPath)
        return openWeatherMap(query, now, false);
    if (path == timeZonePath)
        return timeZone(query);
    if (path == geocodePath)
        return geocode(query);
    return {404, "text/plain; charset=utf-8", "no such service\n"};
}

ServiceReply ServiceRoutes::worldWeatherOnline(const Query& query, std::int64_t now) const {
    const std::optional<std::string> key = valueOf(query, "key");
    if (!key || key->empty())
        return xml(403, WwoReply::error("API key has not been provided."));
    // A missing format is accepted as xml, unlike the mode parameter in openWeatherMap(), which
    // must be given.
    const std::optional<std::string> format = valueOf(query, "format");
    if (format && *format != "xml")
        return xml(400, WwoReply::error("Only the xml format is offered."));
    const std::optional<std::string> place = valueOf(query, "q");
    if (!place || place->empty())
        return xml(400, WwoReply::error("Please provide a location in the q parameter."));
    const City* city = gazetteer_.find(*place);
    // An unknown place is a normal reply here, status 200 with the message in the body, whereas
    // openWeatherMap() answers 404.
    if (city == nullptr)
        return xml(200, WwoReply::cityNotFound());
    const int days = countOf(query, "num_of_days", 5, 14);
    // An absent parameter is an empty optional, which compares unequal to "yes", so the location
    // is left out by default.
    const bool withLocation = valueOf(query, "includelocation") == "yes";
    return xml(200, WwoReply::forecast(*city, weather_, now, days, withLocation));
}

ServiceReply ServiceRoutes::openWeatherMap(const Query& query, std::int64_t now, bool daily) const {
    // The upper-case spelling is looked up first. The lower-case one counts when the first is
    // absent, not when it is present but empty.
    std::optional<std::string> key = valueOf(query, "APPID");
    if (!key)
        key = valueOf(query, "appid");
    if (!key || key->empty())
        return json(401, OwmReply::error(401, "Invalid API key: an APPID is required."));
    // Errors go out as JSON although forecasts are XML. Leaving mode out is refused too, because
    // an empty optional is not equal to "xml".
    if (valueOf(query, "mode") != "xml")
        return json(400, OwmReply::error(400, "Only mode=xml is offered."));
    const std::optional<std::string> place = valueOf(query, "q");
    if (!place || place->empty())
        return json(400, OwmReply::error(400, "Nothing to geocode"));
    const City* city = gazetteer_.find(*place);
    if (city == nullptr)
        return json(404, OwmReply::cityNotFound());
    const OwmReply::Units units = OwmReply::unitsNamed(valueOf(query, "units").value_or(""));
    if (daily)
        return xml(200, OwmReply::daily(*city, weather_, now, countOf(query, "cnt", 7, 16), units));
    // Forty three-hour slots make five days, which is both the default and the most that can be
    // asked for.
    return xml(200,
               OwmReply::threeHourly(*city, weather_, now, countOf(query, "cnt", 40, 40), units));
}

ServiceReply ServiceRoutes::timeZone(const Query& query) const {
    // The service needs no key; one that is sent must not be empty.
    if (valueOf(query, "key") == "")
        return xml(200, TimeZoneReply::failure("REQUEST_DENIED", "The API key is empty."));
    const std::optional<Point> point = pointOf(valueOf(query, "location"));
    const std::optional<std::string> stamp = valueOf(query, "timestamp");
    // An absent and an unreadable timestamp both end as nullopt and get the same INVALID_REQUEST
    // reply below.
    const std::optional<std::int64_t> timestamp =
        stamp ? parsed<std::int64_t>(*stamp) : std::nullopt;
    // Failures keep HTTP status 200; the client learns of them from the status element in the
    // body.
    if (!point || !timestamp)
        return xml(200, TimeZoneReply::failure(
                            "INVALID_REQUEST",
                            "location must be LAT,LON in degrees and timestamp whole seconds."));
    const Gazetteer::Nearest nearest = gazetteer_.nearest(point->latitude, point->longitude);
    // The null check comes first, so the distance is not used when there is no city. The nautical
    // reply has no daylight saving and therefore needs no timestamp.
    if (nearest.city == nullptr || nearest.kilometres > timeZoneReachKm)
        return xml(200, TimeZoneReply::nautical(point->longitude));
    return xml(200, TimeZoneReply::ofCity(*nearest.city, *timestamp));
}

ServiceReply ServiceRoutes::geocode(const Query& query) const {
    if (valueOf(query, "key") == "")
        return xml(200, GeocodeReply::failure("REQUEST_DENIED", "The API key is empty."));
    const std::optional<Point> point = pointOf(valueOf(query, "latlng"));
    if (!point)
        return xml(200,
                   GeocodeReply::failure("INVALID_REQUEST", "latlng must be LAT,LON in degrees."));
    const Gazetteer::Nearest nearest = gazetteer_.nearest(point->latitude, point->longitude);
    // The reach is a tenth of the one for time zones: a point 300 km from the nearest city has
    // that city's time zone but no address.
    if (nearest.city == nullptr || nearest.kilometres > geocodeReachKm)
        return xml(200, GeocodeReply::failure("ZERO_RESULTS", ""));
    // The point as asked is passed along with the city, so the reply can be built from both.
    return xml(200, GeocodeReply::ofPoint(*nearest.city, point->latitude, point->longitude));
}
