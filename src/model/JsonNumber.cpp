/*
 * Turns JSON values that may be numbers or texts into C++ numbers. The strict readers, real and
 * whole, return nothing for what doesn't fit, while truncated always yields an int, through
 * clampedInt when the value is a number.
 */
#include "model/JsonNumber.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace JsonNumber {

std::optional<double> real(const QJsonValue& v) {
    double n = 0;
    bool ok = v.isDouble();
    if (ok)
        n = v.toDouble();
    else if (v.isString())
        n = v.toString().trimmed().toDouble(&ok);
    // Qt also reads texts such as "inf" and "nan" as doubles, so parsing alone does not prove a
    // finite number.
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n;
}

std::optional<int> whole(const QJsonValue& v) {
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok, 10);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // The range is checked before the cast, which is undefined for a double outside int. 3.0
    // passes and 3.5 does not.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(d);
}

int clampedInt(double d) {
    return int(std::clamp(std::trunc(d), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

// Only real numbers are cut: 2.7 gives 2, but the text "2.7" gives 0.
int truncated(const QJsonValue& v) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        return std::isfinite(d) ? clampedInt(d) : 0;
    }
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace JsonNumber
