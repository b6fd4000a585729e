#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httpguard {

// The request line and headers of one request, checked before any body is read. Whatever is
// ambiguous to read (two lengths, a length with a transfer coding, a header line without a
// colon, a folded line) is refused, so that no two readers of the same bytes can disagree on
// where a request ends.
struct RequestHead {
    std::string method;
    std::string target;  // in origin form: a path and query; an absolute form is made one
    std::string version; // "HTTP/1.1" or "HTTP/1.0"
    std::vector<std::pair<std::string, std::string>> headers; // as sent, values trimmed
    std::optional<std::size_t> contentLength;
    bool chunked = false;
    bool expectContinue = false;
    bool keepAlive = true;
    bool absoluteForm = false; // the target was sent as "http://authority/path"

    struct Parsed;
    // `text` runs up to and including the empty line that ends the head.
    static Parsed parse(std::string_view text, std::size_t maxBodyBytes);

    // Where the head ends in what has arrived: the length up to and including the empty line,
    // or nothing while it has not come yet.
    static std::optional<std::size_t> end(std::string_view received);

    // The head as the routes are given it: the request line, the headers but those that
    // framed the body, and the body's length.
    std::string normalised(std::size_t bodyLength) const;

    static constexpr std::size_t maxHeaders = 100;
};

struct RequestHead::Parsed {
    std::optional<RequestHead> head;
    int status = 0; // 400, 413, 417, 431, 501 or 505 when refused
};

} // namespace httpguard
