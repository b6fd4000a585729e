/*
 * Formats numbers and clock times for the reply builders, without using the locale-dependent
 * stream classes or keeping any state. The shorter decimal form is made from the fixed one by
 * cutting zeros off its end.
 */
#include "TextFormat.h"

#include "CalendarDate.h"

#include <cmath>
#include <cstdio>

namespace TextFormat {

std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // A small negative value can round to zero and keep its sign: -0.001 with two decimals prints
    // as "-0.00" and leaves as "0.00".
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-')
        text.erase(0, 1);
    return text;
}

std::string decimal(double value, int decimals) {
    std::string text = fixed(value, decimals);
    // Without this test, 100 with no decimals would lose its zeros and become "1".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

long long rounded(double value) {
    return static_cast<long long>(std::floor(value + 0.5));
}

std::string clock12(std::int64_t unixSeconds) {
    // Floor division keeps the result within 0 to 86399 before 1970 too: -60 gives 86340, "11:59
    // PM".
    const std::int64_t secondOfDay =
        unixSeconds - floorDiv(unixSeconds, secondsPerDay) * secondsPerDay;
    const int hour = static_cast<int>(secondOfDay / 3600);
    const int minute = static_cast<int>(secondOfDay / 60 % 60);
    char buffer[16];
    // Hours 0 and 12 both show as 12, so midnight is "12:00 AM" and noon "12:00 PM".
    std::snprintf(buffer, sizeof buffer, "%02d:%02d %s", hour % 12 == 0 ? 12 : hour % 12, minute,
                  hour < 12 ? "AM" : "PM");
    return buffer;
}

} // namespace TextFormat
