/*
 * Keeps a bounded, in-memory list of request lines. Each request is masked, cut to length and
 * freed of control characters before it enters the list, so reading it back only joins the stored
 * lines. One mutex guards the list while it is added to, read or cleared.
 */
#include "RequestLog.h"

#include <PercentCodec.h>

namespace {

constexpr std::size_t longestLine = 2048;

// The parameter name decoded and lower-cased, so that "APP%49D" cannot slip a key through.
std::string normalisedName(std::string_view name) {
    std::string out = httpguard::PercentCodec::decodeLenient(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isKeyName(std::string_view name) {
    const std::string normal = normalisedName(name);
    return normal == "key" || normal == "appid" || normal == "apikey" || normal == "api_key";
}

} // namespace

RequestLog::RequestLog(std::size_t capacity) : capacity_(capacity) {}

std::string RequestLog::masked(std::string_view target) {
    const auto question = target.find('?');
    if (question == std::string_view::npos)
        return std::string(target);
    std::string out(target.substr(0, question + 1));
    std::string_view query = target.substr(question + 1);
    while (true) {
        const auto amp = query.find('&');
        // Without a further "&", amp is npos and the part is all that remains of the query.
        const std::string_view part = query.substr(0, amp);
        const auto equals = part.find('=');
        // Only a non-empty value is masked: "/a?key=abc&q=1" becomes "/a?key=****&q=1", while
        // "key=" and a bare "key" are copied as they are.
        if (equals != std::string_view::npos && equals + 1 < part.size() &&
            isKeyName(part.substr(0, equals))) {
            out += part.substr(0, equals + 1);
            out += "****";
        } else {
            out += part;
        }
        if (amp == std::string_view::npos)
            break;
        out += '&';
        query = query.substr(amp + 1);
    }
    return out;
}

void RequestLog::record(std::string_view method, std::string_view target) {
    std::string line = std::string(method) + " " + masked(target);
    if (line.size() > longestLine)
        line.resize(longestLine);
    // A raw line break in the target would split one request over two lines of text().
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    // The line is built before the lock is taken, so threads wait only for the list itself.
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    while (lines_.size() > capacity_)
        lines_.pop_front();
}

std::string RequestLog::text() const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (const std::string& line : lines_)
        out += line + "\n";
    return out;
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}
