#pragma once

#include <string>

// The kinds of weather the generator makes. Each has a code and a wording in both services'
// families, so that one day reads the same whichever service is asked.
enum class Condition {
    Clear,
    FewClouds,
    ScatteredClouds,
    BrokenClouds,
    Overcast,
    Mist,
    Fog,
    Haze,
    Dust,
    LightDrizzle,
    Drizzle,
    LightRain,
    ModerateRain,
    HeavyRain,
    VeryHeavyRain,
    FreezingRain,
    Sleet,
    LightSnow,
    Snow,
    HeavySnow,
    SnowShowers,
    LightThunderstorm,
    Thunderstorm,
    HeavyThunderstorm,
};

enum class Precipitation { None, Rain, Snow };

struct ConditionCodes {
    int owmCode;
    const char* owmName; // lower case, as the forecast replies word it
    const char* owmIcon; // icon number without the day or night letter
    int wwoCode;
    const char* wwoText;  // by day
    const char* wwoNight; // at night
    int cloudsPercent;    // typical cloud cover
    Precipitation precipitation;
};

const ConditionCodes& codesOf(Condition condition);
bool hasPrecipitation(Condition condition);
// The sky conditions, Clear to Overcast, by cloudiness 0–4.
Condition skyOfLevel(int level);
// The cloudiness 0–4 of a sky condition, or -1 for other weather.
int skyLevelOf(Condition condition);
