/*
 * Checks the XML size limits from both sides. Small generators build documents that sit exactly on
 * a limit or one step past it, and each table row is put through the byte check, the text check
 * and the parser, which must agree. Larger generated documents and two real files then show that
 * the limits refuse bulk without refusing genuine data.
 */
#include "platform/io/BoundedXml.h"

#include <gtest/gtest.h>

#include <QFile>

using platform::BoundedXml::fits;
using platform::BoundedXml::Limits;
using platform::BoundedXml::parse;

namespace {

// Each level costs seven bytes, so 200000 levels make about 1.4 MB.
QByteArray nested(int depth) {
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// The root counts as an element too, hence count - 1: siblings(10) is <r> around nine <a/>.
QByteArray siblings(int count) {
    return "<r>" + QByteArray("<a/>").repeated(count - 1) + "</r>";
}

// The names are numbered because XML forbids repeating an attribute within a tag;
// withAttributes(2) gives <r a0='x' a1='x'/>.
QByteArray withAttributes(int count) {
    QByteArray tag = "<r";
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "='x'";
    return tag + "/>";
}

QByteArray source(const char* path) {
    QFile f(QStringLiteral(BREVANT_SOURCE_DIR "/%1").arg(path));
    // A failed open is recorded without leaving the function, which then returns no bytes, so the
    // caller's ASSERT on the parsed document stops the test.
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing " << path;
    return f.readAll();
}

} // namespace

TEST(BoundedXml, LimitsAreExactAndEverythingElseIsRefused) {
    // In order: depth, elements, attributes.
    const Limits l{4, 10, 3};
    const struct {
        const char* what;
        QByteArray xml;
        bool fits;
    } cases[] = {
        {"depth at the limit", nested(4), true},
        {"one level deeper", nested(5), false},
        {"elements at the limit", siblings(10), true},
        {"one element more", siblings(11), false},
        {"attributes at the limit", withAttributes(3), true},
        {"one attribute more", withAttributes(4), false},
        // "=" inside values, comments, CDATA and instructions is no attribute.
        {"= in quoted values", "<r a='=' b=\"==\" c='x=y'/>", true},
        {"= in a comment, CDATA, an instruction",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- a=1 b=2 c=3 d=4 --><r><![CDATA[a=1 "
         "b=2 c=3 d=4]]><?pi a=1 b=2 c=3 d=4?></r>",
         true},
        {"a document type", "<!DOCTYPE r><r/>", false},
        {"entities of a document type",
         "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;</r>", false},
        {"not markup", R"({"message":"","cod":"404"})", false},
        {"empty", "", false},
        {"truncated", "<r><a>", false},
        {"two roots", "<r/><r/>", false},
        {"an unclosed comment", "<r/><!-- a=1 b=2 c=3 d=4", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fits(c.xml, l), c.fits) << c.what;
        EXPECT_EQ(fits(QString::fromUtf8(c.xml), l), c.fits) << c.what << " (as text)";
        EXPECT_EQ(parse(c.xml, l).has_value(), c.fits) << c.what;
    }
}

TEST(BoundedXml, HostileDocumentsOfAMegabyteAreRefused) {
    const Limits l{16, 10000};
    EXPECT_FALSE(fits(nested(200000), l));
    // One element at depth one, so only the default attribute limit can refuse it.
    EXPECT_FALSE(fits(withAttributes(200000), l));
    EXPECT_FALSE(fits(siblings(200000), l));
}

TEST(BoundedXml, RealDocumentsParseWhole) {
    const auto wwo = parse(source("tests/weather/fixtures/wwo.xml"), {16, 10000});
    ASSERT_TRUE(wwo);
    EXPECT_EQ(wwo->documentElement().tagName(), "data");
    EXPECT_EQ(wwo->documentElement().firstChildElement("weather").firstChildElement("date").text(),
              "2013-06-02");
    const auto pack =
        parse(QString::fromUtf8(source("assets/lang/bvt_lang_pack.xml")), {12, 20000});
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->documentElement().tagName(), "bvtlangpack");
}
