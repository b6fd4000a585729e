/*
 * Feeds JSON texts to ReadReply::parse and checks the fields that come out, with no fixture and no
 * shared state. Something unusable in one field does not spoil the others: it becomes 0, false, an
 * empty list or no value. isObject alone tells an object with nothing useful in it from a text
 * that is no object at all.
 */
#include "model/ReadReply.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <optional>

// What a read reply's text gives every reader; each row changes one thing.
TEST(ReadReply, ParametersAsTheServerMaySendThem) {
    // The numbers follow different rules. The cap is cut towards zero and held to the range of
    // int, so -2.9 gives -2 and 1e300 gives 2147483647, while a text without a number gives 0.
    // langPack4Ver must be a whole number that fits, so 130.5, 1e300 and 130abc give no value.
    const struct {
        const char* json;
        int cap;
        bool all, city, ever;
        std::optional<double> docVer;
        std::optional<int> langPack4Ver;
    } cases[] = {
        {R"({"param":{"showNumMaxInterst":"3","showAllADMob":"true","showCityADMob":"true",)"
         R"("showEverADMob":"true","docVer":"4","langPack4Ver":"130"}})",
         3, true, true, true, 4, 130},
        {R"({"param":{"showNumMaxInterst":5,"docVer":4.5,"langPack4Ver":130}})", 5, false, false,
         false, 4.5, 130},
        // Switches only as the text "true".
        {R"({"param":{"showAllADMob":true,"showCityADMob":"TRUE","showEverADMob":1}})", 0, false,
         false, false, std::nullopt, std::nullopt},
        {R"({"param":{"showNumMaxInterst":" 7 ","langPack4Ver":" 131 "}})", 7, false, false, false,
         std::nullopt, 131},
        // Numbers that are no numbers, or too large to hold.
        {R"({"param":{"showNumMaxInterst":"x","docVer":"v2","langPack4Ver":130.5}})", 0, false,
         false, false, std::nullopt, std::nullopt},
        {R"({"param":{"showNumMaxInterst":1e300,"docVer":null,"langPack4Ver":1e300}})", 2147483647,
         false, false, false, std::nullopt, std::nullopt},
        {R"({"param":{"showNumMaxInterst":-2.9,"langPack4Ver":"130abc"}})", -2, false, false, false,
         std::nullopt, std::nullopt},
        {R"({"param":"showNumMaxInterst=3"})", 0, false, false, false, std::nullopt, std::nullopt},
        {R"({"righe":[]})", 0, false, false, false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const ReadReply r = ReadReply::parse(c.json);
        EXPECT_TRUE(r.isObject);
        EXPECT_EQ(r.showNumMaxInterst, c.cap);
        EXPECT_EQ(r.showAllADMob, c.all);
        EXPECT_EQ(r.showCityADMob, c.city);
        EXPECT_EQ(r.showEverADMob, c.ever);
        EXPECT_EQ(r.docVer, c.docVer);
        EXPECT_EQ(r.langPack4Ver, c.langPack4Ver);
    }
}

TEST(ReadReply, RowsAndTextsThatAreNoObject) {
    // The 7 is kept as an entry, so whoever walks righe can meet values that are not objects.
    const ReadReply rows = ReadReply::parse(R"({"righe":[{"location":"Oslo"},7],"param":{}})");
    ASSERT_EQ(rows.righe.size(), 2);
    EXPECT_EQ(rows.righe[0].toObject().value("location").toString(), "Oslo");
    EXPECT_TRUE(ReadReply::parse(R"({"righe":"none"})").righe.isEmpty());
    for (const char* text : {"", "not json", "[]", "\"text\"", R"({"righe":[)"}) {
        const ReadReply r = ReadReply::parse(text);
        EXPECT_FALSE(r.isObject) << text;
        EXPECT_TRUE(r.righe.isEmpty()) << text;
        EXPECT_FALSE(r.docVer || r.langPack4Ver) << text;
    }
}
