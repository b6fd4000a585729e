// A pack read for one language must give every reader the same answers as the whole
// document would, for the languages it holds; a node built differently shows a wrong or empty
// text in one language only.
#include "lang/LangPack.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

QByteArray embeddedBytes() {
    QFile f(QStringLiteral(":/lang/bvt_lang_pack.xml"));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "the embedded language pack is missing";
    return f.readAll();
}

// What a pack may hold that the real one does not: comments and instructions, CDATA, entities,
// markup and spacing inside texts, attributes and namespaces, elements before and after the
// ones read, and a second element of a name, which no reader looks at.
const QByteArray quirks = QByteArray("\xef\xbb\xbf") + R"(<?xml version="1.0"?>
<!-- a comment before the root -->
<bvtlangpack xmlns:q="urn:q" q:kind="pack">
  <notes><en><Ok>not this one</Ok></en></notes>
  <languages>
    <version> 7 </version>
    <charsetInput><![CDATA[a-z <>&]]></charsetInput>
    <list><lang><code>en</code><label>English</label></lang><!-- one --></list>
    <fr><Ok>D'accord &amp; merci</Ok></fr>
    <en a="1" b='x&gt;y'>
      <!-- spacing, entities and markup in texts -->
      <Ok>Ok &#233; &lt;b&gt;</Ok>
      <Blank> </Blank>
      <NoBreak>&#160;</NoBreak>
      <Space><![CDATA[ ]]></Space>
      <Rich>one <b>two</b> <?pi three?>four</Rich>
      <labelPrev><fog>Fog</fog><mist/></labelPrev>
      <q:Named q:a="v">named</q:Named>
    </en>
    <it><Ok>Va bene</Ok><Rich>uno <b>due</b></Rich></it>
    <it><Ok>not this one</Ok></it>
    <ar xmlns="urn:default"><Ok>حسنا</Ok></ar>
  </languages>
  <languages><tr><Ok>Tamam</Ok></tr></languages>
</bvtlangpack>
)";

std::string saved(const QDomNode& node) {
    QString out;
    QTextStream stream(&out);
    node.save(stream, -1);
    return out.toStdString();
}

QDomDocument whole(const QByteArray& bytes) {
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(bytes));
    return doc;
}

// The header, English and the language read, as saved from the document.
void expectSameAnswers(const QDomDocument& read, const QDomDocument& full, const QString& code) {
    EXPECT_EQ(read.documentElement().tagName(), full.documentElement().tagName());
    EXPECT_EQ(LangPack::version(read), LangPack::version(full));
    EXPECT_EQ(LangPack::charsetInput(read).toStdString(),
              LangPack::charsetInput(full).toStdString());
    const QString list = QStringLiteral("list");
    EXPECT_EQ(saved(LangPack::languages(read).firstChildElement(list)),
              saved(LangPack::languages(full).firstChildElement(list)));
    for (const QString& c : {QStringLiteral("en"), code})
        EXPECT_EQ(saved(LangPack::languageNode(read, c)), saved(LangPack::languageNode(full, c)))
            << c.toStdString();
}

} // namespace

TEST(LangPack, ReadForOneLanguageAnswersAsTheWholePack) {
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList codes;
    } packs[] = {
        {"the embedded pack",
         embeddedBytes(),
         {"en", "it", "ar", "de", "fr", "es", "pt", "ru", "tr", "ja", "list", ""}},
        {"quirks", quirks, {"en", "it", "ar", "fr", "tr", "ja"}},
    };
    for (const auto& p : packs) {
        const QDomDocument full = whole(p.bytes);
        ASSERT_TRUE(LangPack::isPack(full)) << p.what;
        for (const QString& code : p.codes) {
            SCOPED_TRACE(std::string(p.what) + " for " + code.toStdString());
            const std::optional<QDomDocument> parsed = LangPack::parse(p.bytes, {code});
            ASSERT_TRUE(parsed.has_value());
            expectSameAnswers(*parsed, full, code);
            expectSameAnswers(LangPack::reread(p.bytes, {code}), full, code);
        }
    }
    // The embedded pack read for Italian holds no other language.
    const QDomDocument it = LangPack::embedded({"it"});
    expectSameAnswers(it, LangPack::embedded(), "it");
    EXPECT_TRUE(LangPack::languageNode(it, "ru").isNull());
}

TEST(LangPack, ADamagedPartNotReadStillRefusesThePack) {
    // The Italian node is the one broken; English is read.
    const QByteArray broken[] = {
        QByteArray(quirks).replace("<it><Ok>Va bene</Ok>", "<it><Ok>Va bene</Ko>"),
        QByteArray(quirks).replace("<it><Ok>Va bene", "<it><Ok>Va bene &unknown;"),
        QByteArray(quirks).replace("<it><Ok>Va bene", "<it><Ok>Va bene <u:x/>"),
        QByteArray(quirks).replace("</bvtlangpack>", ""),
        QByteArray(quirks).replace("Tamam", "\xff"),
    };
    for (const QByteArray& bytes : broken)
        EXPECT_FALSE(LangPack::parse(bytes, {"en"}).has_value()) << bytes.toStdString();
}
