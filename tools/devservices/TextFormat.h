#pragma once

#include <cstdint>
#include <string>

// Numbers and times as the replies write them.
namespace TextFormat {

// At most `decimals` decimals, without trailing zeros: 12.50 → "12.5", 10.0 → "10", never "-0".
std::string decimal(double value, int decimals);
// Exactly `decimals` decimals: 3600 → "3600.0000000".
std::string fixed(double value, int decimals);
// Nearest whole number, halves upward: 2.5 → 3, -2.5 → -2.
long long rounded(double value);
// "09:45 AM" of a Unix time, in UTC.
std::string clock12(std::int64_t unixSeconds);

} // namespace TextFormat
