#pragma once

#include "Reading.h"
#include "Settings.h"

#include <string>
#include <vector>

namespace maker {

// The read exchange's reply: status=ok&myJson=<{"param": {...}, "righe": [...]}>.
class ReadReply {
public:
    // The param object, written once at start since the settings do not change while running.
    static std::string paramJson(const ReadParams& params);
    static std::string render(const std::string& paramJson, const std::vector<StoredReading>& rows);
};

} // namespace maker
