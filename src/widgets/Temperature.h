#pragma once

#include <QString>

#include <optional>

// Temperatures as the widgets show them: whole numbers rounded to the nearest, halves going
// upward (-2.5 gives -2), written in their shortest form.
namespace Temperature {
int roundHalfUp(double v);
// A number read from text, or nothing when the text is not a finite number.
std::optional<double> parse(const QString& text);
// Degrees Celsius as text to whole degrees Fahrenheit; nothing when the text is no number.
std::optional<int> toFahrenheit(const QString& celsius);
} // namespace Temperature
