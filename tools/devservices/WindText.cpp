/*
 * Turns a wind's direction in degrees and its speed in metres per second into fixed English
 * wordings. Both functions hand out pointers to string literals, so callers may keep them for the
 * whole run.
 */
#include "WindText.h"

#include <cmath>

namespace WindText {

Compass pointOf(double degrees) {
    static constexpr Compass points[] = {
        {"N", "North"}, {"NNE", "North-northeast"}, {"NE", "Northeast"}, {"ENE", "East-northeast"},
        {"E", "East"},  {"ESE", "East-southeast"},  {"SE", "Southeast"}, {"SSE", "South-southeast"},
        {"S", "South"}, {"SSW", "South-southwest"}, {"SW", "Southwest"}, {"WSW", "West-southwest"},
        {"W", "West"},  {"WNW", "West-northwest"},  {"NW", "Northwest"}, {"NNW", "North-northwest"},
    };
    // fmod keeps the sign of its input, so -10 stays -10 and needs the turn added to become 350.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0)
        wrapped += 360;
    // Adding half a step centres each sector on its point: 350 gives 16.06, floored to 16, and the
    // remainder wraps that to North.
    return points[static_cast<int>(std::floor(wrapped / 22.5 + 0.5)) % 16];
}

const char* forceName(double metresPerSecond) {
    struct Force {
        double below;
        const char* name;
    };
    // Upper bounds of the Beaufort scale; light air is worded as calm.
    static constexpr Force forces[] = {
        {1.6, "Calm"},
        {3.4, "Light breeze"},
        {5.5, "Gentle Breeze"},
        {8.0, "Moderate breeze"},
        {10.8, "Fresh Breeze"},
        {13.9, "Strong breeze"},
        {17.2, "High wind, near gale"},
        {20.8, "Gale"},
        {24.5, "Severe Gale"},
        {28.5, "Storm"},
        {32.7, "Violent Storm"},
    };
    for (const Force& force : forces)
        if (metresPerSecond < force.below)
            return force.name;
    return "Hurricane";
}

} // namespace WindText
