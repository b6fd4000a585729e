/*
 * Decodes a chunked body as a state machine that can be fed pieces cut at any byte. feed() goes
 * from a size line to the chunk's data, to the line end after it, and back to the next size line;
 * a size of zero leads to the trailer lines and then to Done. An unfinished line and the count of
 * data still due are kept between calls. Any error ends in Failed, which no later call leaves.
 */
#include "ChunkedBody.h"

#include <cctype>

namespace httpguard {

namespace {

// Text of a chunk extension or a trailer line: no control character but a tab, so no bare
// carriage return and no NUL (RFC 9112 §7.1.1: an extension is tokens and quoted strings).
bool isCleanText(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // The cast keeps bytes from 0x80 up from counting as negative, so they pass.
        if ((u < 0x20 && c != '\t') || u == 0x7F)
            return false;
    }
    return true;
}

// A trailer field line, as strict as a header line: a token, a colon, clean text; no folded
// line (one that begins with white space).
bool isTrailerField(std::string_view line) {
    static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    const std::size_t colon = line.find(':');
    if (colon == line.npos || colon == 0)
        return false;
    for (const char c : line.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && extra.find(c) == extra.npos)
            return false;
    return isCleanText(line.substr(colon + 1));
}

} // namespace

void ChunkedBody::fail(int status) {
    state_ = State::Failed;
    failure_ = status;
}

// On false, either the bytes ran out and the fragment waits in line_ for the next call, or the
// line was too long and the state is Failed.
bool ChunkedBody::takeLine(std::string_view bytes, std::size_t& used, std::string& line) {
    while (used < bytes.size()) {
        const char c = bytes[used++];
        if (c == '\n') {
            // The carriage return is looked for in line_, since it may have come with an earlier
            // call.
            if (!line_.empty() && line_.back() == '\r')
                line_.pop_back();
            line = std::move(line_);
            line_.clear();
            return true;
        }
        if (line_.size() >= maxLineBytes) {
            fail(400);
            return false;
        }
        line_ += c;
    }
    return false;
}

bool ChunkedBody::readSize(const std::string& line) {
    // Hex digits, then extensions after ";" that nobody reads.
    std::size_t size = 0, digits = 0;
    std::size_t i = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            break;
        // Fifteen hex digits are 60 bits, so a 64-bit size cannot overflow; leading zeros count
        // too.
        if (++digits > 15) {
            fail(400);
            return false;
        }
        // "1a" gives 1, then 1 * 16 + 10 = 26.
        size = size * 16 + std::size_t(v);
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (digits == 0 || (i < line.size() && line[i] != ';') || !isCleanText(line.substr(i))) {
        fail(400);
        return false;
    }
    // The body never grows past max_, so the subtraction cannot wrap. With a limit of 100 and 90
    // bytes held, a chunk of 10 passes and one of 11 is refused.
    if (size > max_ - body_.size()) {
        fail(413);
        return false;
    }
    remaining_ = size;
    state_ = size == 0 ? State::Trailer : State::Data;
    return true;
}

std::size_t ChunkedBody::feed(std::string_view bytes) {
    std::size_t used = 0;
    std::string line;
    while (used < bytes.size()) {
        switch (state_) {
        case State::Size:
            if (!takeLine(bytes, used, line) || !readSize(line))
                return used;
            break;
        case State::Data: {
            const std::size_t n = std::min(remaining_, bytes.size() - used);
            body_.append(bytes.substr(used, n));
            used += n;
            remaining_ -= n;
            if (remaining_ == 0)
                state_ = State::DataEnd;
            break;
        }
        case State::DataEnd:
            if (!takeLine(bytes, used, line))
                return used;
            // Anything before the line end means the data did not match its announced size.
            if (!line.empty()) {
                fail(400);
                return used;
            }
            state_ = State::Size;
            break;
        case State::Trailer:
            if (!takeLine(bytes, used, line))
                return used;
            // The 2 stands for the line end, so even an empty line counts towards the limit.
            trailerBytes_ += line.size() + 2;
            if (trailerBytes_ > maxTrailerBytes) {
                fail(431);
                return used;
            }
            if (line.empty()) {
                state_ = State::Done;
            } else if (!isTrailerField(line)) {
                fail(400);
                return used;
            }
            break;
        // No bytes are used here, so a caller must check done() and failure() instead of feeding
        // the rest again.
        case State::Done:
        case State::Failed:
            return used;
        }
    }
    return used;
}

} // namespace httpguard
