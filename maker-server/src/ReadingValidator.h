#pragma once

#include "FormCodec.h"
#include "Reading.h"

#include <optional>
#include <string>

namespace maker {

// Turns the fields of a write into a reading, or says which field is wrong. Values are never
// quoted in the message: it may end up in a log or on a screen.
class ReadingValidator {
public:
    static constexpr std::size_t maxLocationCodePoints = 100;
    static constexpr std::size_t maxLocationBytes = 400;
    static constexpr std::size_t maxUuidBytes = 40;
    static constexpr double minTemperature = -100;
    static constexpr double maxTemperature = 70;

    struct Result {
        std::optional<Reading> reading;
        std::string error;
    };

    static Result validate(const FormFields& fields);
};

} // namespace maker
