/*
 * Checks how the text of a service document is parsed and rendered into the reply for the app. A
 * helper builds a valid document from a few values, and the cases change one part at a time. Valid
 * text must come out as JSON with the right types, while malformed text must be refused by both
 * parse and render. The error must not repeat a rejected key, since errors may end up in a log.
 */
#include "ServiceDocument.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using maker::ServiceDocument;

namespace {

const std::string wwo = "abcdefghijklmnopqrstuvwx";
const std::string owm = "0123456789abcdef0123456789abcdef";

// The defaults give a valid document, so a caller overrides only the value it wants to spoil. The
// first key is listed twice with a space after the comma.
std::string document(const std::string& wwolKeys = wwo + ", " + wwo,
                     const std::string& owmKeys = owm, const std::string& docVer = "7") {
    return "[document]\nwwolKeys=" + wwolKeys + "\nowmKeys=" + owmKeys +
           "\nadPubs=ca-app-pub-1/2,ca-app-pub-1/3\nadInterst=ca-app-pub-1/4\ndocVer=" + docVer +
           "\n";
}

} // namespace

TEST(ServiceDocument, RendersTheDocumentReplyAsTheAppReadsIt) {
    const auto reply = ServiceDocument::render(document());
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(maker::test::variable(reply.body, "status"), "ok");
    const QJsonObject json = maker::test::myJson(reply.body);
    // The space after the comma is dropped and the repeated key is kept: two entries in, two
    // entries out.
    EXPECT_EQ(json["wwolKeys"].toArray(),
              (QJsonArray{QString::fromStdString(wwo), QString::fromStdString(wwo)}));
    EXPECT_EQ(json["owmKeys"].toArray(), QJsonArray{QString::fromStdString(owm)});
    EXPECT_EQ(json["adPubs"].toArray(), (QJsonArray{"ca-app-pub-1/2", "ca-app-pub-1/3"}));
    EXPECT_EQ(json["adInterst"].toString(), "ca-app-pub-1/4");
    // The version must be a JSON number, not the string "7".
    EXPECT_TRUE(json["docVer"].isDouble());
    EXPECT_EQ(json["docVer"].toInt(), 7);
}

TEST(ServiceDocument, RefusesKeysOfTheWrongShapeWithoutQuotingThem) {
    const std::string longWwo = wwo + "y";
    const std::string upperOwm = "0123456789ABCDEF0123456789ABCDEF";
    // Covers a key one character too long, an empty entry after a trailing comma, upper-case
    // digits, a key one character short, a version that is no number or empty, missing keys, an
    // unknown key and an unknown section.
    for (const std::string& text :
         {document(longWwo), document(wwo + ",", owm), document(wwo, upperOwm),
          document(wwo, owm.substr(1)), document(wwo, owm, "seven"), document(wwo, owm, ""),
          std::string("[document]\nwwolKeys=" + wwo + "\n"), document() + "extra=1\n",
          document() + "[other]\n"}) {
        const auto parsed = ServiceDocument::parse(text);
        EXPECT_FALSE(parsed.document) << text;
        // Only the first and third texts contain these keys, but checking after each parse keeps
        // the loop simple.
        EXPECT_EQ(parsed.error.find(longWwo), std::string::npos);
        EXPECT_EQ(parsed.error.find(upperOwm), std::string::npos);
        EXPECT_FALSE(ServiceDocument::render(text).ok);
    }
}
