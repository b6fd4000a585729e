/*
 * Feeds literal request bytes to the head parser and the chunked body decoder, with no socket or
 * server, and checks what comes out. Most cases stand in tables: each row holds the bytes and the
 * status expected, where 0 means taken, and its description is printed when a check fails. The
 * heads go through RequestHead::parse, and from there some go on to normalised, whose output is
 * parsed again or compared as text. The ChunkedBody cases are fed either in pieces of every size
 * or in one call, and the decoder is then asked for its body, its failure and whether it is done.
 */
#include "RequestHead.h"
#include "ChunkedBody.h"

#include <gtest/gtest.h>

using httpguard::ChunkedBody;
using httpguard::RequestHead;

TEST(RequestHead, AmbiguousOrOversizedHeadsAreRefusedAtOnce) {
    // Repeating a length does no harm as long as the values agree, on two lines or in one list; 5
    // and 6 together are a 400. A well-formed length over the limit is a 413, but one of twenty
    // nines, too large for 64 bits, is a 400 like a malformed one.
    const struct {
        const char* what;
        std::string head;
        int status; // 0: taken
    } cases[] = {
        {"a plain POST", "POST /w HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\n", 0},
        {"no length at all: an empty body", "POST /w HTTP/1.1\r\nHost: h\r\n\r\n", 0},
        {"bare line feeds", "GET / HTTP/1.0\nHost: h\n\n", 0},
        {"the same length twice",
         "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n", 0},
        {"a list of one length", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 5, 5\r\n\r\n", 0},
        {"length at the limit", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 100\r\n\r\n", 0},
        {"one byte over the limit", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 101\r\n\r\n",
         413},
        {"an absurd length",
         "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 99999999999999999999\r\n\r\n", 400},
        {"a negative length", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: -1\r\n\r\n", 400},
        {"a length with a sign", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: +5\r\n\r\n", 400},
        {"two different lengths",
         "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", 400},
        {"a list of different lengths",
         "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 5, 6\r\n\r\n", 400},
        {"a length and chunks",
         "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n",
         400},
        {"another transfer coding", "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: gzip\r\n\r\n",
         501},
        {"chunked twice",
         "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: "
         "chunked\r\n\r\n",
         501},
        {"a compressed body", "POST / HTTP/1.1\r\nHost: h\r\nContent-Encoding: gzip\r\n\r\n", 415},
        {"a header line without a colon", "GET / HTTP/1.1\r\nHost h\r\n\r\n", 400},
        {"white space before the colon", "GET / HTTP/1.1\r\nHost : h\r\n\r\n", 400},
        {"a folded line", "GET / HTTP/1.1\r\nHost: h\r\nX-A: a\r\n b\r\n\r\n", 400},
        {"a control character in a value", "GET / HTTP/1.1\r\nHost: h\r\nX-A: a\x01 b\r\n\r\n",
         400},
        {"a lone carriage return", "GET / HTTP/1.1\r\nHost: h\r\nX-A: a\rb\r\n\r\n", 400},
        {"an empty header name", "GET / HTTP/1.1\r\nHost: h\r\n: h\r\n\r\n", 400},
        {"a request line of two words", "GET /\r\n\r\n", 400},
        {"a space in the target", "GET /a b HTTP/1.1\r\nHost: h\r\n\r\n", 400},
        {"another HTTP version", "GET / HTTP/2.0\r\n\r\n", 505},
        {"not HTTP", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\r\n\r\n", 400},
        {"an expectation other than continue",
         "POST / HTTP/1.1\r\nHost: h\r\nExpect: magic\r\n\r\n", 417},
    };
    for (const auto& c : cases) {
        // The limit of 100 is what the rows with lengths 100 and 101 lie on either side of: the
        // first is taken, the second is a 413.
        const RequestHead::Parsed p = RequestHead::parse(c.head, 100);
        EXPECT_EQ(p.status, c.status) << c.what;
        // Status and head must agree: a refused request carries no head, so a caller may test
        // either one.
        EXPECT_EQ(p.head.has_value(), c.status == 0) << c.what;
    }

    // The routes get one length in place of the framing headers, and that head must still
    // fit: room is kept for it.
    std::string many = "POST / HTTP/1.1\r\nHost: h\r\n";
    // With maxHeaders at 100, i runs from 0 to 97 and adds 98 lines; Host makes 99.
    for (std::size_t i = 0; i + 2 < RequestHead::maxHeaders; ++i) // with Host, one short
        many += "X-" + std::to_string(i) + ": v\r\n";
    // Content-Length is the hundredth header, and a full hundred is still taken when one of them
    // is a framing header.
    EXPECT_EQ(RequestHead::parse(many + "Content-Length: 1\r\n\r\n", 100).status, 0);
    const auto given = RequestHead::parse(many + "Content-Length: 1\r\n\r\n", 100);
    // normalised leaves out the Content-Length that was sent and writes its own, so the count
    // stays at 100 and the result parses again.
    EXPECT_EQ(RequestHead::parse(given.head->normalised(1), 100).status, 0);
    many += "X-last: v\r\n";
    // This is also a hundred headers, but none of them frames the body. The length added for the
    // routes would be the 101st, so the head is refused here already.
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
    // Transfer-Encoding and Expect are gone, Connection stays, and the length comes last. The 7 is
    // taken from the argument, since a chunked head knows no length of its own.
    EXPECT_EQ(p.head->normalised(7), "POST /tovrinLab/plemyRead.php?x=1 HTTP/1.1\r\nHost: h\r\n"
                                     "Connection: close\r\nContent-Length: 7\r\n\r\n");
    // HTTP/1.0 closes unless asked to stay open, the reverse of the default for HTTP/1.1.
    EXPECT_FALSE(RequestHead::parse("GET / HTTP/1.0\r\n\r\n", 0).head->keepAlive);

    // 14 bytes of request line, 7 of Host and three line ends of two bytes make 27; the bytes of
    // the next request are not counted. With bare line feeds the three ends take one byte each,
    // which gives 24.
    EXPECT_EQ(RequestHead::end("GET / HTTP/1.1\r\nHost: h\r\n\r\nnext"), 27u);
    EXPECT_EQ(RequestHead::end("GET / HTTP/1.1\nHost: h\n\nnext"), 24u);
    // The last line end only closes the Host line; without an empty line after it the head is not
    // complete.
    EXPECT_FALSE(RequestHead::end("GET / HTTP/1.1\r\nHost: h\r\n"));
}

// The rules of RFC 9110 and RFC 9112 for what a head says, each as a case: its status, and
// for a head taken, the target the routes see and whether the connection stays open.
TEST(RequestHead, TheRulesOfRfc9110And9112) {
    const struct {
        const char* what;
        std::string head;
        int status;         // 0: taken
        // In rows that are refused, this and the two flags below are mere fillers: the loop moves
        // on before it compares them.
        const char* target; // as the routes see it
        // A close among the Connection options wins over keep-alive, whether they share a line or
        // not, and whatever the case of its letters.
        bool keepAlive;
        bool expectContinue;
    } cases[] = {
        {"HTTP/1.1 without Host", "GET /ok HTTP/1.1\r\n\r\n", 400, "", false, false},
        {"HTTP/1.1 with two Host lines", "GET /ok HTTP/1.1\r\nHost: a\r\nHost: a\r\n\r\n", 400, "",
         false, false},
        {"HTTP/1.0 with two Host lines", "GET /ok HTTP/1.0\r\nHost: a\r\nHost: b\r\n\r\n", 400, "",
         false, false},
        {"a Host that is no authority", "GET /ok HTTP/1.1\r\nHost: a b/c\r\n\r\n", 400, "", false,
         false},
        {"HTTP/1.0 without Host", "GET /ok HTTP/1.0\r\n\r\n", 0, "/ok", false, false},
        {"an empty Host", "GET /ok HTTP/1.1\r\nHost:\r\n\r\n", 0, "/ok", true, false},
        {"a Host with a port", "GET /ok HTTP/1.1\r\nHost: [::1]:8090\r\n\r\n", 0, "/ok", true,
         false},
        {"the absolute form",
         "GET http://maker.example.org:8090/ok?x=1 HTTP/1.1\r\nHost: h\r\n\r\n", 0, "/ok?x=1", true,
         false},
        {"the absolute form, upper case", "GET HTTP://H/ok HTTP/1.1\r\nHost: h\r\n\r\n", 0, "/ok",
         true, false},
        {"the absolute form without a path", "GET http://h HTTP/1.1\r\nHost: h\r\n\r\n", 0, "/",
         true, false},
        {"the absolute form with user information", "GET http://u@h/ok HTTP/1.1\r\nHost: h\r\n\r\n",
         400, "", false, false},
        {"another scheme", "GET ftp://h/ok HTTP/1.1\r\nHost: h\r\n\r\n", 400, "", false, false},
        {"a target of no form", "GET ok HTTP/1.1\r\nHost: h\r\n\r\n", 400, "", false, false},
        {"OPTIONS *", "OPTIONS * HTTP/1.1\r\nHost: h\r\n\r\n", 0, "*", true, false},
        {"Connection: keep-alive, close",
         "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive, close\r\n\r\n", 0, "/ok", false,
         false},
        {"Connection: close in a second line",
         "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nConnection: Close\r\n\r\n", 0,
         "/ok", false, false},
        {"Connection: upgrade, keep-alive on HTTP/1.0",
         "GET /ok HTTP/1.0\r\nConnection: upgrade, keep-alive\r\n\r\n", 0, "/ok", true, false},
        {"Connection: keep-alive", "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n",
         0, "/ok", true, false},
        {"100-continue on HTTP/1.1",
         "POST /w HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n", 0,
         "/w", true, true},
        {"100-continue on HTTP/1.0: no 100 for it",
         "POST /w HTTP/1.0\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n", 0, "/w", false,
         false},
        {"one blank line before the request line", "\r\nGET /ok HTTP/1.1\r\nHost: h\r\n\r\n", 0,
         "/ok", true, false},
    };
    for (const auto& c : cases) {
        const RequestHead::Parsed p = RequestHead::parse(c.head, 100);
        EXPECT_EQ(p.status, c.status) << c.what;
        // An ASSERT, because the lines below read the head of every row that was taken.
        ASSERT_EQ(p.head.has_value(), c.status == 0) << c.what;
        if (!p.head)
            continue;
        EXPECT_EQ(p.head->target, c.target) << c.what;
        EXPECT_EQ(p.head->keepAlive, c.keepAlive) << c.what;
        EXPECT_EQ(p.head->expectContinue, c.expectContinue) << c.what;
    }
}

TEST(ChunkedBody, DecodesAcrossAnySplitAndLeavesTheNextRequest) {
    // The sizes are hexadecimal: 4, 5 and E, which is 14, add up to 23 bytes of body. The third
    // chunk holds an empty line of its own, which must pass as data and not end anything.
    const std::string wire = "4;name=value\r\nWiki\r\n5\r\npedia\r\nE\r\n in\r\n\r\nchunks."
                             "\r\n0\r\nTrailer: x\r\n\r\nGET / HTTP/1.1";
    // A step of 1 cuts inside every size line, line end and trailer; the largest step hands over
    // everything at once, next request included.
    for (std::size_t step = 1; step <= wire.size(); ++step) {
        ChunkedBody body(100);
        std::size_t used = 0;
        while (!body.done() && !body.failure() && used < wire.size()) {
            const std::size_t end = std::min(wire.size(), used + step);
            // feed returns how many bytes it took, and the next piece starts right after them. The
            // loop relies on it taking something while the body is unfinished, or the same bytes
            // would be offered again.
            used += body.feed(std::string_view(wire).substr(used, end - used));
        }
        ASSERT_TRUE(body.done()) << step;
        EXPECT_EQ(body.body(), "Wikipedia in\r\n\r\nchunks.") << step;
        // Even when a piece reaches beyond the last trailer, feed must not count the bytes that
        // follow, as they belong to the next request.
        EXPECT_EQ(wire.substr(used), "GET / HTTP/1.1") << step;
    }
}

TEST(ChunkedBody, RefusedAsSoonAsItIsWrong) {
    const struct {
        const char* what;
        // The row with a NUL gives its length, 15, because a string built from the bare literal
        // would stop at the NUL, after "1;a".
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
        {"an extension", "1;a=b;c=\"d e\"\r\nx\r\n0\r\n\r\n", 0},
        {"a trailer", "1\r\nx\r\n0\r\nX-Sum: 1\r\n\r\n", 0},
        {"a bare CR in an extension", "1;a\rb\r\nx\r\n0\r\n\r\n", 400},
        {"a NUL in an extension", std::string("1;a\0b\r\nx\r\n0\r\n\r\n", 15), 400},
        {"a trailer line without a colon", "1\r\nx\r\n0\r\nnocolon\r\n\r\n", 400},
        {"a folded trailer line", "1\r\nx\r\n0\r\nX-A: 1\r\n 2\r\n\r\n", 400},
        {"a trailer with white space before its colon", "1\r\nx\r\n0\r\nX-A : 1\r\n\r\n", 400},
        {"a bare CR in a trailer", "1\r\nx\r\n0\r\nX-A: 1\r2\r\n\r\n", 400},
        {"a bare CR after the data", "1\r\nx\r\r\n0\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        // With a limit of 10, chunk size a just fits and b, which is 11, is refused from its size
        // line alone; 6 and 5 fail together at the second size line.
        ChunkedBody body(10);
        body.feed(c.wire);
        EXPECT_EQ(body.failure(), c.status) << c.what;
        // A body that failed must not report itself done as well, even where the closing zero
        // chunk was in the same bytes.
        EXPECT_EQ(body.done(), c.status == 0) << c.what;
        // Nothing past the limit is ever kept.
        EXPECT_LE(body.body().size(), 10u) << c.what;
    }
}
