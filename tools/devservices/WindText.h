#pragma once

#include <string>

// How the replies word a wind.
namespace WindText {

struct Compass {
    const char* code; // "SW"
    const char* name; // "Southwest"
};

// One of the 16 points of the compass; 0 degrees is north, 90 east.
Compass pointOf(double degrees);
// The Beaufort wording, "Calm" to "Hurricane".
const char* forceName(double metresPerSecond);

} // namespace WindText
