/*
 * Builds the XML replies of the time-zone service. A city's zone and a nautical zone worked out
 * from the longitude go through one helper, so both have the same elements in the same order; a
 * failure has just a status and a message.
 */
#include "TimeZoneReply.h"

#include "TextFormat.h"
#include "XmlWriter.h"

#include <cmath>
#include <cstdio>

namespace {

std::string zoneReply(int rawSeconds, int daylightSeconds, std::string_view id,
                      std::string_view name) {
    XmlWriter xml;
    xml.open("TimeZoneResponse")
        .element("status", "OK")
        .element("raw_offset", TextFormat::fixed(rawSeconds, 7))
        .element("dst_offset", TextFormat::fixed(daylightSeconds, 7))
        .element("time_zone_id", id)
        .element("time_zone_name", name);
    return xml.finish();
}

} // namespace

namespace TimeZoneReply {

std::string ofCity(const City& city, std::int64_t unixSeconds) {
    const int daylight = city.daylightSecondsAt(unixSeconds);
    // The raw offset stays the standard one all year. Daylight saving shows in the second offset
    // and in the choice of name.
    return zoneReply(city.standardOffsetMinutes * 60, daylight, city.timeZoneId,
                     daylight != 0 ? city.daylightTimeName : city.standardTimeName);
}

std::string nautical(double longitude) {
    // Longitude -40 gives -2.67, rounded to -3: the name is "GMT-03:00", the id "Etc/GMT+3" and
    // the raw offset -10800 seconds.
    const int hours = static_cast<int>(std::lround(longitude / 15)); // -12 to +12
    char name[32];
    // The width of 3 includes the sign, so zero becomes "GMT+00:00".
    std::snprintf(name, sizeof name, "GMT%+03d:00", hours);
    // The Etc zones are named with the sign reversed.
    char id[32] = "Etc/GMT";
    if (hours != 0)
        std::snprintf(id, sizeof id, "Etc/GMT%+d", -hours);
    return zoneReply(hours * 3600, 0, id, name);
}

std::string failure(std::string_view status, std::string_view message) {
    XmlWriter xml;
    xml.open("TimeZoneResponse").element("status", status).element("error_message", message);
    return xml.finish();
}

} // namespace TimeZoneReply
