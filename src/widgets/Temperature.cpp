#include "widgets/Temperature.h"

#include <cmath>

namespace Temperature {

int roundHalfUp(double v) {
    // The tiny nudge keeps a half that binary arithmetic left a hair short (36.4999…) a half.
    const double r = std::floor(v + 0.5 + 1e-9);
    return r == 0 ? 0 : int(r);
}

std::optional<double> parse(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > 1e6)
        return std::nullopt;
    return v;
}

std::optional<int> toFahrenheit(const QString& celsius) {
    const auto c = parse(celsius);
    if (!c)
        return std::nullopt;
    // × 18 / 10 rather than × 1.8: a decimal Celsius value then gives its exact half.
    return roundHalfUp((*c * 18.0 + 320.0) / 10.0);
}

} // namespace Temperature
