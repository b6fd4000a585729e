/*
 * Checks the two parsers a request passes through before a route sees it: first the head with its
 * framing headers, then a chunked body. The two refusal tests are tables of inputs with the status
 * expected, 0 meaning accepted, so a new case is one more row. The others compare exact results:
 * the head rewritten for the routes, the length at which a head ends, and a body decoded from
 * pieces of every size. No socket is involved; the bytes go straight into the parsers.
 */
#include "RequestHead.h"
#include "ChunkedBody.h"

#include <gtest/gtest.h>

using httpguard::ChunkedBody;
using httpguard::RequestHead;

TEST(RequestHead, AmbiguousOrOversizedHeadsAreRefusedAtOnce) {
    // Repeated lengths pass only when they agree: 5 with 5 is taken, 5 with 6 gets 400. A length
    // of 101 is readable but over the limit of 100 and gets 413, while the long run of nines does
    // not fit a 64-bit number and gets 400 like a malformed one.
    const struct {
        const char* what;
        std::string head;
        int status; // 0: taken
    } cases[] = {
        {"a plain POST", "POST /w HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\n", 0},
        {"no length at all: an empty body", "POST /w HTTP/1.1\r\nHost: h\r\n\r\n", 0},
        {"bare line feeds", "GET / HTTP/1.0\nHost: h\n\n", 0},
        {"the same length twice",
         "POST / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n", 0},
        {"a list of one length", "POST / HTTP/1.1\r\nContent-Length: 5, 5\r\n\r\n", 0},
        {"length at the limit", "POST / HTTP/1.1\r\nContent-Length: 100\r\n\r\n", 0},
        {"one byte over the limit", "POST / HTTP/1.1\r\nContent-Length: 101\r\n\r\n", 413},
        {"an absurd length", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n",
         400},
        {"a negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"a length with a sign", "POST / HTTP/1.1\r\nContent-Length: +5\r\n\r\n", 400},
        {"two different lengths",
         "POST / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", 400},
        {"a list of different lengths", "POST / HTTP/1.1\r\nContent-Length: 5, 6\r\n\r\n", 400},
        {"a length and chunks",
         "POST / HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"another transfer coding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
        {"chunked twice",
         "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n",
         501},
        {"a compressed body", "POST / HTTP/1.1\r\nContent-Encoding: gzip\r\n\r\n", 415},
        {"a header line without a colon", "GET / HTTP/1.1\r\nHost h\r\n\r\n", 400},
        {"white space before the colon", "GET / HTTP/1.1\r\nHost : h\r\n\r\n", 400},
        {"a folded line", "GET / HTTP/1.1\r\nX-A: a\r\n b\r\n\r\n", 400},
        {"a control character in a value", "GET / HTTP/1.1\r\nX-A: a\x01 b\r\n\r\n", 400},
        {"a lone carriage return", "GET / HTTP/1.1\r\nX-A: a\rb\r\n\r\n", 400},
        {"an empty header name", "GET / HTTP/1.1\r\n: h\r\n\r\n", 400},
        {"a request line of two words", "GET /\r\n\r\n", 400},
        {"a space in the target", "GET /a b HTTP/1.1\r\n\r\n", 400},
        {"another HTTP version", "GET / HTTP/2.0\r\n\r\n", 505},
        {"not HTTP", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\r\n\r\n", 400},
        {"an expectation other than continue", "POST / HTTP/1.1\r\nExpect: magic\r\n\r\n", 417},
    };
    for (const auto& c : cases) {
        const RequestHead::Parsed p = RequestHead::parse(c.head, 100);
        EXPECT_EQ(p.status, c.status) << c.what;
        EXPECT_EQ(p.head.has_value(), c.status == 0) << c.what;
    }

    // The routes get one length in place of the framing headers, and that head must still
    // fit: room is kept for it.
    std::string many = "POST / HTTP/1.1\r\n";
    // Adds 99 headers, X-0 to X-98, so the length appended below is the 100th and just fits.
    for (std::size_t i = 0; i + 1 < RequestHead::maxHeaders; ++i)
        many += "X-" + std::to_string(i) + ": v\r\n";
    EXPECT_EQ(RequestHead::parse(many + "Content-Length: 1\r\n\r\n", 100).status, 0);
    const auto given = RequestHead::parse(many + "Content-Length: 1\r\n\r\n", 100);
    // normalised() leaves out the length that was sent and writes its own, so the count stays at
    // 100.
    EXPECT_EQ(RequestHead::parse(given.head->normalised(1), 100).status, 0);
    // Now there are 100 headers and no length among them. The one normalised() adds would be the
    // 101st, so parse() has to refuse already.
    many += "X-last: v\r\n";
    EXPECT_EQ(RequestHead::parse(many + "\r\n", 100).status, 431);
}

TEST(RequestHead, WhatTheRoutesAreGiven) {
    const auto p = RequestHead::parse("POST /tovrinLab/plemyRead.php?x=1 HTTP/1.1\r\nHost: h\r\n"
                                      "Transfer-Encoding: chunked\r\nExpect: 100-continue\r\n"
                                      "Connection: close\r\n\r\n",
                                      100);
    ASSERT_TRUE(p.head);
    EXPECT_TRUE(p.head->chunked);
    EXPECT_TRUE(p.head->expectContinue);
    EXPECT_FALSE(p.head->keepAlive);
    // Expect is dropped along with the transfer coding, while Connection stays. The length comes
    // from the caller, as a chunked head states none.
    EXPECT_EQ(p.head->normalised(7), "POST /tovrinLab/plemyRead.php?x=1 HTTP/1.1\r\nHost: h\r\n"
                                     "Connection: close\r\nContent-Length: 7\r\n\r\n");
    EXPECT_FALSE(RequestHead::parse("GET / HTTP/1.0\r\n\r\n", 0).head->keepAlive);

    EXPECT_EQ(RequestHead::end("GET / HTTP/1.1\r\nHost: h\r\n\r\nnext"), 27u);
    EXPECT_EQ(RequestHead::end("GET / HTTP/1.1\nHost: h\n\nnext"), 24u);
    EXPECT_FALSE(RequestHead::end("GET / HTTP/1.1\r\nHost: h\r\n"));
}

TEST(ChunkedBody, DecodesAcrossAnySplitAndLeavesTheNextRequest) {
    // The chunks hold 4, 5 and 14 bytes (E in hex). The last has line ends within its data, so a
    // decoder has to count bytes rather than look for them.
    const std::string wire = "4;name=value\r\nWiki\r\n5\r\npedia\r\nE\r\n in\r\n\r\nchunks."
                             "\r\n0\r\nTrailer: x\r\n\r\nGET / HTTP/1.1";
    for (std::size_t step = 1; step <= wire.size(); ++step) {
        ChunkedBody body(100);
        std::size_t used = 0;
        while (!body.done() && !body.failure() && used < wire.size()) {
            const std::size_t end = std::min(wire.size(), used + step);
            // feed() tells how many bytes it took, which is fewer than offered when a piece runs
            // on into the next request.
            used += body.feed(std::string_view(wire).substr(used, end - used));
        }
        ASSERT_TRUE(body.done()) << step;
        EXPECT_EQ(body.body(), "Wikipedia in\r\n\r\nchunks.") << step;
        EXPECT_EQ(wire.substr(used), "GET / HTTP/1.1") << step;
    }
}

TEST(ChunkedBody, RefusedAsSoonAsItIsWrong) {
    // The limit is 10 bytes: size a is 10 and passes, size b is 11 and gets 413 from its size line
    // alone, and 6 + 5 goes over at the second size line.
    const struct {
        const char* what;
        std::string wire;
        int status;
    } cases[] = {
        {"exactly the limit", "a\r\n0123456789\r\n0\r\n\r\n", 0},
        {"a chunk past the limit, before its data", "b\r\n", 413},
        {"chunks that add up past the limit", "6\r\n012345\r\n5\r\n", 413},
        {"a huge chunk size", "ffffffffffffffffffff\r\n", 400},
        {"no size", "\r\n", 400},
        {"a size that is not hex", "zz\r\n", 400},
        {"data longer than its size", "2\r\nabc\r\n", 400},
        {"an endless size line", std::string(2000, '1'), 400},
        {"endless trailers", "0\r\n" + std::string(9000, 'x') + "\r\n", 400},
    };
    for (const auto& c : cases) {
        ChunkedBody body(10);
        body.feed(c.wire);
        EXPECT_EQ(body.failure(), c.status) << c.what;
        EXPECT_EQ(body.done(), c.status == 0) << c.what;
        // Nothing past the limit is ever kept.
        EXPECT_LE(body.body().size(), 10u) << c.what;
    }
}
