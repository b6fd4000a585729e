#include "ReadingValidator.h"

#include "Utf8.h"

#include <charconv>

namespace maker {

namespace {

bool allDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A plain decimal: optional "-", 1 to 3 digits, optionally "." and 1 or 2 digits. Anything
// wider (exponents, "+", spaces, "nan") is not what the app sends.
std::optional<double> parseDecimal(std::string_view text, bool allowNegative) {
    std::string_view digits = text;
    if (allowNegative && !digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    const std::size_t dot = digits.find('.');
    const std::string_view whole = digits.substr(0, dot);
    if (!allDigits(whole) || whole.size() > 3)
        return std::nullopt;
    if (dot != std::string_view::npos) {
        const std::string_view fraction = digits.substr(dot + 1);
        if (!allDigits(fraction) || fraction.size() > 2)
            return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "uid", the milliseconds of the first start, ".", the digits of a random fraction (which
// has fewer digits, or none, when the fraction is short).
bool isInstallationId(std::string_view text) {
    if (text.size() > ReadingValidator::maxUuidBytes || !text.starts_with("uid"))
        return false;
    const std::string_view rest = text.substr(3);
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !allDigits(rest.substr(0, dot)))
        return false;
    const std::string_view fraction = rest.substr(dot + 1);
    return fraction.empty() || allDigits(fraction);
}

const std::string* field(const FormFields& fields, std::string_view name) {
    const auto it = fields.find(name);
    return it == fields.end() ? nullptr : &it->second;
}

} // namespace

ReadingValidator::Result ReadingValidator::validate(const FormFields& fields) {
    const std::string* metodo = field(fields, "metodo");
    if (!metodo || *metodo != "write")
        return {std::nullopt, "metodo must be write"};

    const std::string* conditions = field(fields, "meteo_conditions");
    if (!conditions || !allDigits(*conditions) || conditions->size() > 4)
        return {std::nullopt, "meteo_conditions must be 1 to 4 digits"};

    const std::string* location = field(fields, "my_location");
    if (!location || location->empty() || location->size() > maxLocationBytes)
        return {std::nullopt, "my_location must be 1 to 100 characters"};
    const auto codePoints = Utf8::codePoints(*location);
    if (!codePoints)
        return {std::nullopt, "my_location is not valid UTF-8"};
    if (*codePoints > maxLocationCodePoints)
        return {std::nullopt, "my_location must be 1 to 100 characters"};
    if (Utf8::hasControl(*location))
        return {std::nullopt, "my_location holds a control character"};
    if (Utf8::isOnlySpaces(*location))
        return {std::nullopt, "my_location holds nothing but spaces"};

    const std::string* temperature = field(fields, "temperature");
    if (!temperature)
        return {std::nullopt, "temperature is missing"};
    if (*temperature != "--") {
        const auto value = parseDecimal(*temperature, true);
        if (!value || *value < minTemperature || *value > maxTemperature)
            return {std::nullopt, "temperature must be a number from -100 to 70, or --"};
    }

    const std::string* humidity = field(fields, "humidity");
    const auto humidityValue = humidity ? parseDecimal(*humidity, false) : std::nullopt;
    if (!humidityValue || *humidityValue > 100)
        return {std::nullopt, "humidity must be a number from 0 to 100"};

    const std::string* uuid = field(fields, "uuid");
    if (!uuid || !isInstallationId(*uuid))
        return {std::nullopt, "uuid is not an installation id"};

    return {Reading{*conditions, *location, *temperature, *humidity, *uuid}, {}};
}

} // namespace maker
