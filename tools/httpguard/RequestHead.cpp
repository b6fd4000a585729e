#include "RequestHead.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace httpguard {

namespace {

// An empty string is no token, so a header line that starts with its colon is refused. The cast
// matters: isalnum is undefined for negative char values.
bool isToken(std::string_view s) {
    static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || extra.find(c) != extra.npos;
    });
}

// Bytes from 0x80 up pass, so UTF-8 text is not refused here.
bool hasControl(std::string_view s, bool allowTab) {
    return std::any_of(s.begin(), s.end(), [allowTab](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && !(allowTab && c == '\t')) || u == 0x7f;
    });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Only the first argument is folded, so the second must already be in lower case.
bool equalsLower(std::string_view a, std::string_view lower) {
    return a.size() == lower.size() &&
           std::equal(a.begin(), a.end(), lower.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == y;
           });
}

// The lines of the head without their line ends; a lone carriage return anywhere is refused.
std::optional<std::vector<std::string_view>> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == text.npos ? text.size() : nl + 1);
        // One carriage return belongs to the line end; a second one before it stays in the line
        // and is refused below. A bare newline also ends a line.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\r') != line.npos)
            return std::nullopt;
        out.push_back(line);
    }
    return out;
}

// A Content-Length value: digits only, at most 15 of them (a petabyte is absurd enough).
// A list of equal values counts as that value; different values are no length.
std::optional<std::size_t> lengthValue(std::string_view value) {
    // "5, 5" gives 5 and "5, 6" gives nothing. "5," gives nothing either, because the item after
    // the comma is empty.
    std::optional<std::size_t> length;
    while (true) {
        const std::size_t comma = value.find(',');
        const std::string_view item = trimmed(value.substr(0, comma));
        if (item.empty() || item.size() > 15 ||
            !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        // Fifteen digits stay below 10^15, so this sum cannot overflow a 64-bit size_t.
        std::size_t n = 0;
        for (const char c : item)
            n = n * 10 + std::size_t(c - '0');
        if (length && *length != n)
            return std::nullopt;
        length = n;
        if (comma == value.npos)
            return length;
        value.remove_prefix(comma + 1);
    }
}

// The characters of an authority, host and port, as Host carries it: unreserved, sub-delims,
// ":", "%" and the brackets of an IPv6 literal. Empty is allowed (RFC 9110 §7.2).
bool isAuthority(std::string_view s) {
    static constexpr auto allowed = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[std::size_t(c)] =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        for (const char c : std::string_view("-._~!$&'()*+,;=:%[]"))
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return allowed[static_cast<unsigned char>(c)]; });
}

// The path and query of an absolute-form target ("http://host:port/path?query"), "/" when it
// names none; nothing for a target of another form.
std::optional<std::string_view> originForm(std::string_view target) {
    if (target.front() == '/')
        return std::nullopt; // the origin form already, as nearly every request sends
    const std::size_t schemeEnd = target.find("://");
    if (schemeEnd == target.npos || schemeEnd == 0)
        return std::nullopt;
    const std::string_view scheme = target.substr(0, schemeEnd);
    if (!equalsLower(scheme, "http") && !equalsLower(scheme, "https"))
        return std::nullopt;
    const std::string_view rest = target.substr(schemeEnd + 3);
    const std::size_t pathAt = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, pathAt);
    if (authority.empty() || !isAuthority(authority) || authority.find('@') != authority.npos)
        return std::nullopt;
    if (pathAt == rest.npos)
        return std::string_view("/");
    if (rest[pathAt] != '/')
        return std::nullopt; // "http://host?query" has no path to route
    return rest.substr(pathAt);
}

// The headers that say how the body is framed; the routes see a length instead.
bool isFraming(std::string_view name) {
    return equalsLower(name, "content-length") || equalsLower(name, "transfer-encoding") ||
           equalsLower(name, "expect");
}

} // namespace

// Returns the offset just past the empty line, or nothing while the head is incomplete. For "GET /
// HTTP/1.1\r\n\r\n" the first newline is at 15, the next two bytes are the empty line, and the
// result is 18.
std::optional<std::size_t> RequestHead::end(std::string_view received) {
    for (std::size_t nl = received.find('\n'); nl != received.npos;
         nl = received.find('\n', nl + 1)) {
        const std::size_t next = nl + 1;
        if (next < received.size() && received[next] == '\n')
            return next + 1;
        if (next + 1 < received.size() && received[next] == '\r' && received[next + 1] == '\n')
            return next + 2;
    }
    return std::nullopt;
}

RequestHead::Parsed RequestHead::parse(std::string_view text, std::size_t maxBodyBytes) {
    const auto refused = [](int status) { return Parsed{std::nullopt, status}; };
    auto all = lines(text);
    if (!all)
        return refused(400);
    // Blank lines before a request are tolerated; the empty line that ends the head is not a
    // header.
    std::vector<std::string_view>& ls = *all;
    std::size_t first = 0;
    while (first < ls.size() && ls[first].empty())
        ++first;
    while (!ls.empty() && ls.back().empty())
        ls.pop_back();
    if (first >= ls.size())
        return refused(400);

    RequestHead head;
    const std::string_view requestLine = ls[first];
    const std::size_t sp1 = requestLine.find(' ');
    const std::size_t sp2 = sp1 == requestLine.npos ? sp1 : requestLine.find(' ', sp1 + 1);
    if (sp2 == requestLine.npos || requestLine.find(' ', sp2 + 1) != requestLine.npos)
        return refused(400);
    const std::string_view method = requestLine.substr(0, sp1);
    const std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = requestLine.substr(sp2 + 1);
    if (!isToken(method) || target.empty() || hasControl(target, false))
        return refused(400);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        const bool looksLikeHttp = version.size() == 8 && version.substr(0, 5) == "HTTP/" &&
                                   std::isdigit(static_cast<unsigned char>(version[5])) &&
                                   version[6] == '.' &&
                                   std::isdigit(static_cast<unsigned char>(version[7]));
        return refused(looksLikeHttp ? 505 : 400);
    }
    head.method = method;
    // The absolute form (RFC 9112 §3.2.2), which a server must accept: the routes are given
    // the path and query it names, and its authority stands in for Host.
    if (const std::optional<std::string_view> origin = originForm(target)) {
        head.target = *origin;
        head.absoluteForm = true;
    } else if (target.front() == '/' || (target == "*" && method == "OPTIONS")) {
        head.target = target;
    } else {
        return refused(400);
    }
    head.version = version;
    head.keepAlive = version == "HTTP/1.1";

    bool sawLength = false;
    int hosts = 0;
    bool closes = false, keepsAlive = false;
    for (std::size_t i = first + 1; i < ls.size(); ++i) {
        const std::string_view line = ls[i];
        // A folded continuation line, or a name with white space before its colon.
        const std::size_t colon = line.find(':');
        if (colon == line.npos || !isToken(line.substr(0, colon)))
            return refused(400);
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (hasControl(value, true))
            return refused(400);
        if (head.headers.size() >= maxHeaders)
            return refused(431);
        head.headers.emplace_back(std::string(name), std::string(value));

        if (equalsLower(name, "content-length")) {
            const std::optional<std::size_t> n = lengthValue(value);
            if (!n || (sawLength && head.contentLength != n))
                return refused(400);
            sawLength = true;
            head.contentLength = n;
        } else if (equalsLower(name, "transfer-encoding")) {
            if (!equalsLower(value, "chunked") || head.chunked)
                return refused(501);
            head.chunked = true;
        } else if (equalsLower(name, "expect")) {
            if (!equalsLower(value, "100-continue"))
                return refused(417);
            head.expectContinue = true;
        } else if (equalsLower(name, "content-encoding")) {
            // A compressed body could unpack to far more than the limit.
            if (!equalsLower(value, "identity"))
                return refused(415);
        } else if (equalsLower(name, "connection")) {
            // A list of options (RFC 9110 §7.6.1), over one line or several: "close"
            // anywhere in it closes, whatever else it says.
            for (std::string_view rest = value; !rest.empty();) {
                const std::size_t comma = rest.find(',');
                const std::string_view option = trimmed(rest.substr(0, comma));
                closes = closes || equalsLower(option, "close");
                keepsAlive = keepsAlive || equalsLower(option, "keep-alive");
                rest.remove_prefix(comma == rest.npos ? rest.size() : comma + 1);
            }
        } else if (equalsLower(name, "host")) {
            // One Host, of an authority's characters (RFC 9112 §3.2, RFC 3986 §3.2).
            if (++hosts > 1 || !isAuthority(value))
                return refused(400);
        }
    }
    // RFC 9112 §3.2: a request of HTTP/1.1 without Host, or any with two, gets 400.
    if (hosts == 0 && head.version == "HTTP/1.1")
        return refused(400);
    if (closes)
        head.keepAlive = false;
    else if (keepsAlive)
        head.keepAlive = true;
    // RFC 9110 §10.1.1: a client of HTTP/1.0 is never sent a 100 (Continue).
    if (head.version != "HTTP/1.1")
        head.expectContinue = false;
    if (head.chunked && sawLength)
        return refused(400);
    // The routes are given the head with one length in place of the framing headers: it must
    // still be a head the front takes.
    const auto framing = std::count_if(head.headers.begin(), head.headers.end(),
                                       [](const auto& h) { return isFraming(h.first); });
    if (head.headers.size() - std::size_t(framing) + 1 > maxHeaders)
        return refused(431);
    if (head.contentLength && *head.contentLength > maxBodyBytes)
        return refused(413);
    return {std::move(head), 0};
}

// bodyLength must be the size of the body after any chunks are decoded, since Transfer-Encoding is
// dropped here. The length is written even when it is 0, and the other headers keep their order
// and spelling.
std::string RequestHead::normalised(std::size_t bodyLength) const {
    std::string out = method + ' ' + target + ' ' + version + "\r\n";
    for (const auto& [name, value] : headers) {
        if (isFraming(name))
            continue;
        out += name + ": " + value + "\r\n";
    }
    out += "Content-Length: " + std::to_string(bodyLength) + "\r\n\r\n";
    return out;
}

} // namespace httpguard
