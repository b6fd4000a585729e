/*
 * Maps each kind of weather to its codes, wordings, cloud cover and precipitation through a
 * constant table indexed by the enum's value. The two sky functions skip the table and rely on the
 * first five enumerators running from Clear to Overcast as 0 to 4. Adding or moving an enumerator
 * therefore means changing the table at the same position.
 */
#include "Condition.h"

#include <algorithm>
#include <array>

namespace {

using P = Precipitation;

// Rows in the order of the enum.
constexpr std::array<ConditionCodes, 24> table = {{
    {800, "sky is clear", "01", 113, "Sunny", "Clear", 0, P::None},
    {801, "few clouds", "02", 116, "Partly cloudy", "Partly cloudy", 20, P::None},
    {802, "scattered clouds", "03", 116, "Partly cloudy", "Partly cloudy", 40, P::None},
    {803, "broken clouds", "04", 119, "Cloudy", "Cloudy", 70, P::None},
    {804, "overcast clouds", "04", 122, "Overcast", "Overcast", 96, P::None},
    {701, "mist", "50", 143, "Mist", "Mist", 60, P::None},
    {741, "fog", "50", 248, "Fog", "Fog", 90, P::None},
    {721, "haze", "50", 143, "Mist", "Mist", 30, P::None},
    {731, "sand/dust whirls", "50", 143, "Mist", "Mist", 20, P::None},
    {300, "light intensity drizzle", "09", 263, "Patchy light drizzle", "Patchy light drizzle", 85,
     P::Rain},
    {301, "drizzle", "09", 266, "Light drizzle", "Light drizzle", 90, P::Rain},
    {500, "light rain", "10", 296, "Light rain", "Light rain", 80, P::Rain},
    {501, "moderate rain", "10", 299, "Moderate rain at times", "Moderate rain at times", 90,
     P::Rain},
    {502, "heavy intensity rain", "10", 308, "Heavy rain", "Heavy rain", 100, P::Rain},
    {503, "very heavy rain", "10", 359, "Torrential rain shower", "Torrential rain shower", 100,
     P::Rain},
    {511, "freezing rain", "13", 311, "Light freezing rain", "Light freezing rain", 95, P::Rain},
    {611, "sleet", "13", 317, "Light sleet", "Light sleet", 95, P::Snow},
    {600, "light snow", "13", 326, "Light snow", "Light snow", 85, P::Snow},
    {601, "snow", "13", 332, "Moderate snow", "Moderate snow", 95, P::Snow},
    {602, "heavy snow", "13", 338, "Heavy snow", "Heavy snow", 100, P::Snow},
    {621, "shower snow", "13", 323, "Patchy light snow", "Patchy light snow", 75, P::Snow},
    {200, "thunderstorm with light rain", "11", 386, "Patchy light rain with thunder",
     "Patchy light rain with thunder", 75, P::Rain},
    {201, "thunderstorm with rain", "11", 389, "Moderate or heavy rain with thunder",
     "Moderate or heavy rain with thunder", 90, P::Rain},
    {202, "thunderstorm with heavy rain", "11", 389, "Moderate or heavy rain with thunder",
     "Moderate or heavy rain with thunder", 100, P::Rain},
}};

} // namespace

const ConditionCodes& codesOf(Condition condition) {
    // The index isn't range checked, so the value must be one of the 24 enumerators. A row left
    // out at the table's end would still compile, as zeros and null texts.
    return table[static_cast<std::size_t>(condition)];
}

bool hasPrecipitation(Condition condition) {
    return codesOf(condition).precipitation != Precipitation::None;
}

Condition skyOfLevel(int level) {
    // Levels out of range go to the nearer end: -2 gives Clear and 7 gives Overcast.
    return static_cast<Condition>(std::clamp(level, 0, 4));
}

int skyLevelOf(Condition condition) {
    const int level = static_cast<int>(condition);
    // Undoes skyOfLevel for 0 to 4: BrokenClouds gives 3, while Mist, at 5, lies past Overcast and
    // gives -1.
    return level <= static_cast<int>(Condition::Overcast) ? level : -1;
}
