#pragma once

#include "City.h"

#include <string>
#include <string_view>

// Replies of the reverse-geocoding service, in XML: a status and, for "OK", results from the
// most precise (the road at the point) to the least (the country), each listing its address
// components with their long and short names and their types.
namespace GeocodeReply {

std::string ofPoint(const City& city, double latitude, double longitude);
// "ZERO_RESULTS", "INVALID_REQUEST", "REQUEST_DENIED" and the like.
std::string failure(std::string_view status, std::string_view message);

} // namespace GeocodeReply
