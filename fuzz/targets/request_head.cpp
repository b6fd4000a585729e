// The servers' front: a request head and a chunked body from any client. Input: the head, a
// zero byte, the body.
#include "FuzzInput.h"

#include "ChunkedBody.h"
#include "RequestHead.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t limit = 1024;
    const FuzzInput in{data, size};
    if (const auto end = httpguard::RequestHead::end(in.first())) {
        FUZZ_REQUIRE(*end <= in.first().size());
        const auto parsed = httpguard::RequestHead::parse(in.first().substr(0, *end), limit);
        FUZZ_REQUIRE(parsed.head || parsed.status >= 400);
        if (parsed.head) {
            FUZZ_REQUIRE(parsed.head->contentLength.value_or(0) <= limit);
            FUZZ_REQUIRE(!(parsed.head->chunked && parsed.head->contentLength));
            const std::string again = parsed.head->normalised(3);
            const auto reparsed = httpguard::RequestHead::parse(again, limit);
            FUZZ_REQUIRE(reparsed.head && reparsed.head->contentLength == 3u);
        }
    }
    // The body in pieces of every size the input suggests, always within the limit.
    const std::string_view body = in.second();
    httpguard::ChunkedBody chunked(limit);
    const std::size_t piece = body.empty() ? 1 : std::size_t(body.front() % 17) + 1;
    for (std::size_t used = 0; used < body.size() && !chunked.done() && !chunked.failure();) {
        const std::size_t n = chunked.feed(body.substr(used, piece));
        FUZZ_REQUIRE(n <= piece);
        if (n == 0)
            break;
        used += n;
    }
    FUZZ_REQUIRE(chunked.body().size() <= limit);
    return 0;
}
