#pragma once

#include "Reading.h"
#include "Settings.h"

#include <string>
#include <string_view>

namespace maker {

// The read exchange's reply: status=ok&myJson=<{"param": {...}, "righe": [...]}>, written
// row by row as the rows are read, straight in its percent-encoded form: the fixed parts
// are encoded once, and each text is escaped for JSON and encoded in the same pass. The
// reply is written in a buffer that each thread keeps, so its memory is reused from one
// reply to the next; one reply at a time per thread.
class ReadReply {
public:
    // The param object, written once at start since the settings do not change while running.
    static std::string paramJson(const ReadParams& params);

    explicit ReadReply(std::string_view paramJson);
    void add(const StoredReadingView& row);
    // The whole reply, encoded.
    std::string finish();

    // A JSON string of the text (quotes included), percent-encoded.
    static void appendEncodedString(std::string& out, std::string_view text);

private:
    std::string& out_;
    bool first_ = true;
};

} // namespace maker
