/*
 * Tests a small XML writer and its strict reader against each other. Text passed through
 * textElement() must come back from parse() unchanged, apart from characters XML cannot carry, and
 * parse() gives an empty optional for input outside the narrow form it accepts. leadingInteger()
 * reads numbers out of such text without ever failing.
 */
#include "model/FramedXml.h"

#include <gtest/gtest.h>

using namespace FramedXml;

TEST(FramedXml, WhateverIsWrittenReadsBack) {
    // "\r\n" is a real test: an XML reader turns a bare carriage return and line feed into one
    // line feed, so it survives only if written escaped.
    const struct {
        QString written, readBack;
    } cases[] = {
        {"a & b < c > d", "a & b < c > d"},
        {"]]>", "]]>"},
        {"  ", "  "},
        {"two\r\nlines\ttab", "two\r\nlines\ttab"},
        {QString::fromUtf8("Zürich 東京 🌧"), QString::fromUtf8("Zürich 東京 🌧")},
        // XML cannot hold these at all.
        {QString("bell\x07") + QChar(0) + "end", "bellend"},
        {QString("half") + QChar(0xD83C) + "pair", "halfpair"},
        {QString("bad") + QChar(0xFFFE), "bad"},
    };
    for (const auto& c : cases) {
        const std::optional<Element> e = parse(textElement("x", c.written));
        ASSERT_TRUE(e) << c.written.toStdString();
        EXPECT_EQ(e->text, c.readBack);
    }
    EXPECT_EQ(textElement("e", ""), "<e></e>");
}

TEST(FramedXml, OnlyOneElementOfOursParses) {
    EXPECT_TRUE(parse("<?xml version=\"1.0\"?><a><b>1</b></a>"));
    // The last entry nests 17 elements, a to q.
    const char* refused[] = {
        "",
        "<a>",
        "<a></a><b></b>",
        "text",
        "<a>&unknown;</a>",
        "<!DOCTYPE a><a></a>",
        "<a><b><c><d><e><f><g><h><i><j><k><l><m><n><o><p><q>deep</q></p></o></n></m></l></k>"
        "</j></i></h></g></f></e></d></c></b></a>",
    };
    for (const char* text : refused)
        EXPECT_FALSE(parse(text)) << text;
    // Wider than any file of ours: more elements, or more attributes on one, than it holds.
    EXPECT_FALSE(parse("<a>" + QString("<b/>").repeated(20000) + "</a>"));
    QString wide = "<a";
    // The 65 names k0 to k64 all differ, so it is the number that is refused and not a repeated
    // attribute.
    for (int i = 0; i < 65; ++i)
        wide += QString(" k%1=''").arg(i);
    EXPECT_FALSE(parse(wide + "/>"));
}

// Reading stops at the first character that is no digit, and no digits give 0. A sign is accepted
// only when the flag is set, so "-3" is 0 without it. Values too large stop at the limits of int.
TEST(FramedXml, LeadingInteger) {
    const struct {
        const char* text;
        bool sign;
        int value;
    } cases[] = {
        {"3", false, 3},
        {"12ab", false, 12},
        {"ab12", false, 0},
        {"", false, 0},
        {"-3", false, 0},
        {"-3", true, -3},
        {"+7", true, 7},
        {"99999999999", false, 2147483647},
        {"-99999999999", true, -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leadingInteger(QString(c.text), c.sign), c.value) << c.text;
}
