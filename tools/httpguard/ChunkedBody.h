#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace httpguard {

// A chunked request body, decoded as it arrives and counted against the same limit as a body
// of declared length: a chunk that would pass the limit is refused as soon as its size line
// is read, before any of it is kept. Extensions and trailers are read and dropped.
class ChunkedBody {
public:
    explicit ChunkedBody(std::size_t maxBodyBytes) : max_(maxBodyBytes) {}

    // Takes what it can of the bytes and returns how many it used; bytes after the body's end
    // belong to the next request and are left.
    std::size_t feed(std::string_view bytes);

    bool done() const { return state_ == State::Done; }
    // 400 for malformed framing, 413 past the limit; 0 while all is well.
    int failure() const { return failure_; }
    const std::string& body() const { return body_; }
    std::string takeBody() { return std::move(body_); }

    static constexpr std::size_t maxLineBytes = 1024;
    static constexpr std::size_t maxTrailerBytes = 8192;

private:
    enum class State { Size, Data, DataEnd, Trailer, Done, Failed };
    void fail(int status);
    // A whole line out of bytes (without its line end), or false when it has not arrived.
    bool takeLine(std::string_view bytes, std::size_t& used, std::string& line);
    bool readSize(const std::string& line);

    std::size_t max_;
    State state_ = State::Size;
    int failure_ = 0;
    std::string line_;
    std::size_t remaining_ = 0;
    std::size_t trailerBytes_ = 0;
    std::string body_;
};

} // namespace httpguard
