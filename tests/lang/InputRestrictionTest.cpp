// The city field's allowed characters come from the language pack, which the maker server may
// replace: the embedded charset must mean exactly what it says, and no downloaded charset may
// turn into syntax, let line breaks in or split a character.
#include "platform/controls/InputRestriction.h"
#include "lang/LangPack.h"

#include <gtest/gtest.h>

using platform::InputRestriction;

namespace {

std::string hex(char32_t c) {
    return QString::number(uint(c), 16).toStdString();
}

} // namespace

TEST(InputRestriction, EmbeddedCharsetAllowsExactlyItsRanges) {
    const QString charset = LangPack::charsetInput(LangPack::embedded());
    ASSERT_EQ(charset, QString::fromUtf8("A-Z a-z À-ÿ Ā-ǿ , Ѐ-ҁ Ҋ-ԝ"));
    const InputRestriction r(charset);
    const char32_t allowed[] = {U'A', U'Z',  U'a',  U'z',  U' ',  U',',  0xc0,
                                0xff, 0x100, 0x1ff, 0x400, 0x481, 0x48a, 0x51d};
    const char32_t refused[] = {U'0',  U'9',  U'-',  U'\'', U'@',  U'[',  U'`',  U'{',   0xbf,
                                0x200, 0x482, 0x489, 0x51e, 0x639, U'\n', U'\t', 0x1f600};
    for (char32_t c : allowed)
        EXPECT_TRUE(r.allows(c)) << hex(c);
    for (char32_t c : refused)
        EXPECT_FALSE(r.allows(c)) << hex(c);
    EXPECT_EQ(r.filter(QString::fromUtf8("Zürich, Москва 12-b's\n")),
              QString::fromUtf8("Zürich, Москва bs"));
}

TEST(InputRestriction, HostileCharsetsAreCharactersNeverSyntax) {
    const struct {
        const char* charset; // UTF-8
        const char* allowed;
        const char* refused;
    } cases[] = {
        {"z-a", "", "za-by"},                // reversed: nothing, not even its ends
        {"-", "-", "a "},                    // a lone hyphen is itself
        {"a-", "a-", "b"},                   // trailing hyphen
        {"-a", "-a", "b"},                   // leading hyphen
        {"a-c-e", "abc-e", "d"},             // a hyphen after a range stands for itself
        {"---", "-", ",."},                  // a range from hyphen to hyphen
        {"[a-c]", "[]abc", "d^"},            // brackets are plain characters
        {"^a", "^a", "b"},                   // no negation
        {"\\d\\", "\\d", "15"},              // no escapes, no classes
        {".*", ".*", "ab"},                  // no wildcards
        {"<b>x</b>", "<b>x/", "a"},          // no markup
        {"\x01-~", " ~aZ0", "\x01\x1f\x7f"}, // a range over controls keeps them out
        {"\n\t\r", "", "\n\t\r "},           // controls alone allow nothing
    };
    for (const auto& c : cases) {
        const InputRestriction r(QString::fromUtf8(c.charset));
        for (const QChar ch : QString::fromUtf8(c.allowed))
            EXPECT_TRUE(r.allows(ch)) << c.charset << " should allow " << int(ch.unicode());
        for (const QChar ch : QString::fromUtf8(c.refused))
            EXPECT_FALSE(r.allows(ch)) << c.charset << " should refuse " << int(ch.unicode());
        EXPECT_EQ(r.isEmpty(), *c.allowed == '\0') << c.charset;
    }
    EXPECT_TRUE(InputRestriction().isEmpty());
    EXPECT_TRUE(InputRestriction(QString()).isEmpty());
}

TEST(InputRestriction, CodePointsAboveTheBasicPlane) {
    // U+1F600..U+1F602 and the letter a; the field text holds surrogate pairs.
    const InputRestriction r(QString::fromUtf8("\U0001F600-\U0001F602a"));
    EXPECT_TRUE(r.allows(char32_t(0x1f601)));
    EXPECT_FALSE(r.allows(char32_t(0x1f603)));
    EXPECT_FALSE(r.allows(QChar(0xd83d))); // half a character is never typed
    EXPECT_EQ(r.filter(QString::fromUtf8("a\U0001F601b\U0001F603")),
              QString::fromUtf8("a\U0001F601"));
    // A lone half in the text, or in the charset, counts for nothing.
    const QString loneHalf(QChar(0xd83d));
    EXPECT_EQ(r.filter(loneHalf + "a" + QChar(0xde01)), QString("a"));
    EXPECT_TRUE(InputRestriction(loneHalf).isEmpty());
    const InputRestriction everything(QString::fromUtf8(" -\U0010FFFF"));
    EXPECT_TRUE(everything.allows(char32_t(0x10ffff)));
    EXPECT_FALSE(everything.allows(char32_t(0xdc00)));
}
