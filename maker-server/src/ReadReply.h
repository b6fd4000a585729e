#pragma once

#include "Reading.h"
#include "Settings.h"

#include <string>
#include <string_view>

namespace maker {

class JsonWriter;

// The read exchange's reply: status=ok&myJson=<{"param": {...}, "righe": [...]}>, written
// row by row as the rows are read. The JSON is written in a buffer that each thread keeps,
// so its memory is reused from one reply to the next; one reply at a time per thread.
class ReadReply {
public:
    // The param object, written once at start since the settings do not change while running.
    static std::string paramJson(const ReadParams& params);

    explicit ReadReply(std::string_view paramJson);
    void add(const StoredReadingView& row);
    // The whole reply, encoded.
    std::string finish();

private:
    JsonWriter& json_;
};

} // namespace maker
