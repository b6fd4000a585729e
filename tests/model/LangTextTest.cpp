// Weather descriptions arrive in English from the services and are shown through the
// condition phrases of the language in use; a key built differently from the pack's element
// names shows English on every non-English screen.
#include "model/LangText.h"
#include "lang/LangPack.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

QString phrase(const QDomElement& node, const QString& key) {
    return node.firstChildElement("labelPrev").firstChildElement(key).text();
}

struct TurkishLocale {
    TurkishLocale() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    ~TurkishLocale() { QLocale::setDefault(before); }
    QLocale before;
};

} // namespace

TEST(LabelTranslate, DescriptionsFindTheirPhrases) {
    const QDomDocument pack = LangPack::embedded();
    const QDomElement it = LangPack::languageNode(pack, "it");
    ASSERT_FALSE(it.isNull());
    // Device locales must not matter: Turkish lower-cases "I" to a dotless i.
    const TurkishLocale turkish;
    const struct {
        const char* description;
        const char* key;
    } cases[] = {
        {"sand/dust whirls", "sanddustwhirls"},
        {"High wind, near gale", "highwindneargale"},
        {"HIGH WIND, NEAR GALE", "highwindneargale"},
        {"Fog", "fog"},
        {" sky\tis\nclear ", "skyisclear"},
        {"sky\u00a0is clear", "skyisclear"}, // a no-break space is whitespace too
    };
    for (const auto& c : cases) {
        const QString description = QString::fromUtf8(c.description);
        EXPECT_EQ(LangText::labelKey(description), QString(c.key)) << c.description;
        const QString expected = phrase(it, c.key);
        ASSERT_FALSE(expected.isEmpty()) << c.key;
        EXPECT_NE(expected, description);
        EXPECT_EQ(LangText::getLabelTranslate(it, description), expected) << c.description;
    }
}

TEST(LabelTranslate, WithoutAPhraseTheDescriptionItself) {
    QDomDocument doc;
    doc.setContent(QStringLiteral("<en><labelPrev><fog>Nebbia</fog><mist></mist></labelPrev>"
                                  "<haze>not a phrase</haze></en>"));
    const QDomElement node = doc.documentElement();
    for (const QString& description :
         {QString("freezing fog"), QString("mist"), QString("haze"), QString(" "), QString(),
          QString("<fog>"), QString("labelPrev")})
        EXPECT_EQ(LangText::getLabelTranslate(node, description), description)
            << description.toStdString();
    EXPECT_EQ(LangText::getLabelTranslate(node, "F o/g,"), QString("Nebbia"));
    EXPECT_EQ(LangText::getLabelTranslate(QDomElement(), "Fog"), QString("Fog"));
}
