#include "SunTimes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SunTimes SunTimes::of(const City& city, CalendarDate localDate) {
    constexpr double pi = std::numbers::pi;
    const double dayAngle = 2 * pi * (localDate.dayOfYear() - 1) / 365.0;
    // Declination and equation of time by their leading Fourier terms.
    const double declination = 0.006918 - 0.399912 * std::cos(dayAngle) +
                               0.070257 * std::sin(dayAngle) - 0.006758 * std::cos(2 * dayAngle) +
                               0.000907 * std::sin(2 * dayAngle);
    const double equationMinutes =
        229.18 * (0.000075 + 0.001868 * std::cos(dayAngle) - 0.032077 * std::sin(dayAngle) -
                  0.014615 * std::cos(2 * dayAngle) - 0.040849 * std::sin(2 * dayAngle));

    // Solar noon of the local date: the instant near local midday where the sun culminates.
    const std::int64_t midnightUtc = localDate.dayNumber() * secondsPerDay;
    const std::int64_t localMidday =
        midnightUtc + 43200 - std::int64_t{city.standardOffsetMinutes} * 60;
    auto noon = static_cast<std::int64_t>(midnightUtc + 43200 - city.longitude * 240 -
                                          equationMinutes * 60);
    noon += secondsPerDay * static_cast<std::int64_t>(
                                std::llround(static_cast<double>(localMidday - noon) / 86400.0));

    const double latitude = city.latitude * pi / 180;
    // Refraction and the sun's disc put sunrise at a zenith of 90.833 degrees.
    const double cosHourAngle =
        std::cos(90.833 * pi / 180) / (std::cos(latitude) * std::cos(declination)) -
        std::tan(latitude) * std::tan(declination);
    const double hourAngle = std::acos(std::clamp(cosHourAngle, -1.0, 1.0));
    const auto halfDay = static_cast<std::int64_t>(hourAngle / pi * 43200);
    return {noon - halfDay, noon + halfDay};
}
