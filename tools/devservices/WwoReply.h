#pragma once

#include "City.h"
#include "WeatherGenerator.h"

#include <cstdint>
#include <string>
#include <string_view>

// Replies in World Weather Online's XML: the current condition and daily forecasts, or an
// error message.
namespace WwoReply {

std::string forecast(const City& city, const WeatherGenerator& weather, std::int64_t now, int days,
                     bool includeLocation);
std::string error(std::string_view message);
// The exact wording the service uses for a place it does not know.
std::string cityNotFound();

} // namespace WwoReply
