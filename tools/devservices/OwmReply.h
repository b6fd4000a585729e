#pragma once

#include "City.h"
#include "WeatherGenerator.h"

#include <cstdint>
#include <string>
#include <string_view>

// Replies in Open Weather Map's formats: the daily and the three-hourly forecast in XML, and
// the service's JSON error objects.
namespace OwmReply {

enum class Units { Metric, Imperial, Standard };

// Units as the query names them; anything else is the service's default, Standard (kelvin).
Units unitsNamed(std::string_view name);
// `days` days from today, labelled with UTC dates, holding the weather of the city's dates.
std::string daily(const City& city, const WeatherGenerator& weather, std::int64_t now, int days,
                  Units units);
// `slotCount` three-hour slots from the one under way at `now`, on UTC hours divisible by three.
std::string threeHourly(const City& city, const WeatherGenerator& weather, std::int64_t now,
                        int slotCount, Units units);
std::string error(int code, std::string_view message);
// The exact text the service answers for a place it does not know.
std::string cityNotFound();

} // namespace OwmReply
