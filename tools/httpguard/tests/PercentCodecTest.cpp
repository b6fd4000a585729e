// The one percent codec of both servers: strict for what they take, lenient for what a log
// only looks at, and an encoding that the strict decoding reads back byte for byte.
#include "PercentCodec.h"

#include <gtest/gtest.h>

using httpguard::PercentCodec;

TEST(PercentCodec, DecodesStrictlyWithOrWithoutThePlusRule) {
    EXPECT_EQ(PercentCodec::decode("a%20b+c"), "a b c");
    EXPECT_EQ(PercentCodec::decode("a%20b+c", false), "a b+c");
    EXPECT_EQ(PercentCodec::decode("%C2%85%e2%82%ac"), "\xC2\x85\xE2\x82\xAC");
    EXPECT_EQ(PercentCodec::decode("%00"), std::string(1, '\0'));
    EXPECT_EQ(PercentCodec::decode(""), "");
    for (const char* bad : {"%", "%2", "a%2", "%zz", "%2g", "%%41", "100%"})
        EXPECT_FALSE(PercentCodec::decode(bad)) << bad;
}

TEST(PercentCodec, DecodesLenientlyWhatIsOnlyLookedAt) {
    EXPECT_EQ(PercentCodec::decodeLenient("APP%49D"), "APPID");
    EXPECT_EQ(PercentCodec::decodeLenient("a%zz%4"), "a%zz%4");
    EXPECT_EQ(PercentCodec::decodeLenient("a+b"), "a+b");
    EXPECT_EQ(PercentCodec::decodeLenient("%2541"), "%41"); // one pass only
}

TEST(PercentCodec, EncodesEveryByteButTheUnreservedOnesAndReadsBack) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    std::string encoded;
    PercentCodec::appendEncoded(encoded, all);
    EXPECT_EQ(PercentCodec::decode(encoded), all);
    EXPECT_EQ(encoded.find('+'), std::string::npos);
    std::string out = "x=";
    PercentCodec::appendEncoded(out, "a b~-_.Z9&=%");
    EXPECT_EQ(out, "x=a%20b~-_.Z9%26%3D%25");
}
