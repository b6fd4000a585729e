#pragma once

#include "City.h"

#include <cstdint>
#include <string>
#include <string_view>

// Replies of the time-zone service, in XML: a status, and for "OK" the standard offset from
// UTC and the daylight-saving offset in seconds, the zone's id and its name at that time.
namespace TimeZoneReply {

std::string ofCity(const City& city, std::int64_t unixSeconds);
// Open sea and other places far from any city keep nautical time, one hour per 15 degrees.
std::string nautical(double longitude);
// "INVALID_REQUEST", "REQUEST_DENIED" and the like, with a message.
std::string failure(std::string_view status, std::string_view message);

} // namespace TimeZoneReply
