#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace maker {

// One weather reading as an installation posts it, already checked.
struct Reading {
    std::string conditions;  // condition code of the World Weather Online family
    std::string location;    // the city line as the user chose it
    std::string temperature; // degrees Celsius as text, or "--"
    std::string humidity;    // percent, without the sign
    std::string uuid;        // the installation's id; never logged, never sent back
};

// A reading as the list shows it: the newest of one installation, with its arrival time.
struct StoredReading {
    std::string conditions;
    std::string location;
    std::string temperature;
    std::string humidity;
    std::int64_t ts = 0; // Unix seconds, UTC
};

// The same, read in place from the database while a list is being written out.
struct StoredReadingView {
    std::string_view conditions;
    std::string_view location;
    std::string_view temperature;
    std::string_view humidity;
    std::int64_t ts = 0;
};

} // namespace maker
