/*
 * Pins down how form bodies are decoded and encoded, and which byte sequences count as UTF-8. The
 * codec is checked against fixed expectations and by round trips, the UTF-8 check at the edges of
 * its ranges.
 */
#include "FormCodec.h"
#include "Utf8.h"

#include <gtest/gtest.h>

using maker::FormCodec;
using maker::FormFields;
using maker::Utf8;

TEST(FormCodec, DecodesPairsEscapesAndPlus) {
    const auto decoded = FormCodec::decode("metodo=read&rn=30&my_location=Milan%2C+Italy&e=&x==y");
    ASSERT_TRUE(decoded.fields) << decoded.error;
    // Only the first "=" splits a pair, so "x==y" gives "x" the value "=y", while "e=" stays as a
    // field with an empty value.
    EXPECT_EQ(*decoded.fields, (FormFields{{"metodo", "read"},
                                           {"rn", "30"},
                                           {"my_location", "Milan, Italy"},
                                           {"e", ""},
                                           {"x", "=y"}}));
    EXPECT_TRUE(FormCodec::decode("").fields->empty());
}

TEST(FormCodec, RefusesMalformedBodiesWhole) {
    // Covers a pair without "=", an empty name, stray "&" signs, cut or non-hex escapes in value
    // and name, and a repeated name.
    for (const char* body : {"a", "a=1&b", "=1", "a=1&&b=2", "&a=1", "a=1&", "a=%", "a=%4", "a=%4g",
                             "a=%zz", "a%=1", "a=1&a=2"}) {
        const auto decoded = FormCodec::decode(body);
        EXPECT_FALSE(decoded.fields) << body;
        EXPECT_FALSE(decoded.error.empty()) << body;
    }
}

TEST(FormCodec, EncodingSurvivesDecodingAndNeverUsesPlus) {
    // The explicit length 8 keeps the bytes after the NUL, where a plain literal would end at
    // "nul".
    for (const std::string& text :
         std::vector<std::string>{"Milan, Italy", "a&b=c+d%e", "100% sure?", "Москва", "القاهرة",
                                  "tab\tnew\nline", std::string("nul\0byte", 8), "-_.~"}) {
        const std::string encoded = FormCodec::encode(text);
        EXPECT_EQ(encoded.find_first_of("+&= "), std::string::npos) << encoded;
        EXPECT_EQ(FormCodec::decodeComponent(encoded), text);
    }
    EXPECT_EQ(FormCodec::encode("a b,é"), "a%20b%2C%C3%A9");
    EXPECT_EQ(FormCodec::encodePairs({{"status", "ok"}, {"m", "a=b"}}), "status=ok&m=a%3Db");
}

TEST(Utf8, AcceptsWellFormedTextAndCountsCodePoints) {
    EXPECT_EQ(Utf8::codePoints("Milan"), 5u);
    // Each letter takes two bytes, so a count of bytes would give 12.
    EXPECT_EQ(Utf8::codePoints("Москва"), 6u);
    EXPECT_EQ(Utf8::codePoints("القاهرة"), 7u);
    EXPECT_EQ(Utf8::codePoints("\xF0\x9F\x8C\xA7"), 1u); // a four-byte cloud
    EXPECT_EQ(Utf8::codePoints("\xF4\x8F\xBF\xBF"), 1u); // U+10FFFF, the last one
}

TEST(Utf8, RefusesMalformedSequences) {
    // Among these, C0 80 is an overlong NUL, ED A0 80 the surrogate U+D800, and F4 90 80 80 would
    // be U+110000, one past the last code point.
    for (const char* bad : {"\x80", "abc\xC3", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80",
                            "\xED\xA0\x80", "\xF0\x80\x80\x80", "\xF4\x90\x80\x80",
                            "\xF5\x80\x80\x80", "\xC3\x28", "\xE2\x82", "\xFF"})
        EXPECT_FALSE(Utf8::isValid(bad)) << testing::PrintToString(std::string(bad));
}
