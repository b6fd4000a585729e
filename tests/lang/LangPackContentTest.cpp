// Guards the shape of the language pack compiled into the app: every widget looks its texts up
// by key in one language node, so a key missing or misspelt in any language shows up as an
// empty label on screen, and a broken header breaks the language page and the city field.
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The leading colon makes this a Qt resource path, so the test reads the copy linked into its own
// binary and not a file on disk.
const QString kPackResource = QStringLiteral(":/lang/bvt_lang_pack.xml");
// The order of the language nodes in the pack, which differs from the order of the language list
// shown to the user. The tests also loop over it, so a new language has to be added here to be
// checked.
const QStringList kNodeOrder = {"en", "it", "ar", "de", "fr", "es", "pt", "ru", "tr"};
const QString kPrevGroup = QStringLiteral("labelPrev");

// Used in the comparisons so that a failing check prints readable text, and so that plain literals
// can stand on the other side.
std::string str(const QString& text) {
    return text.toStdString();
}

// Direct children in document order. Text and comments are skipped, and a null parent gives an
// empty list, so a missing node shows up as missing names and not as a crash.
QList<QDomElement> childElements(const QDomElement& parent) {
    QList<QDomElement> children;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children.append(e);
    return children;
}

// Repeated names are kept, which the check for duplicate keys depends on.
QStringList tagNames(const QList<QDomElement>& elements) {
    QStringList names;
    for (const QDomElement& e : elements)
        names.append(e.tagName());
    return names;
}

// Parsed once for the whole suite; a failure to load or parse is reported by every test.
class LangPackContent : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. A problem is recorded as text instead of
    // asserted, so that SetUp can repeat it for each test.
    static void SetUpTestSuite() {
        QFile file(kPackResource);
        if (!file.open(QIODevice::ReadOnly)) {
            problem_ = "cannot open " + str(kPackResource);
            return;
        }
        // The raw bytes are kept beside the parsed document because the exact XML declaration is
        // checked against them.
        bytes_ = file.readAll();
        QString message;
        int line = 0;
        int column = 0;
        if (!document_.setContent(bytes_, &message, &line, &column))
            problem_ = "not well-formed XML at " + std::to_string(line) + ":" +
                       std::to_string(column) + ": " + str(message);
    }

    // A fatal failure here makes the framework skip the test body, so no test goes on to examine
    // an empty document.
    void SetUp() override { ASSERT_TRUE(problem_.empty()) << problem_; }

    // Looking up a child of a null element gives another null element, so the chain needs no
    // checks; an absent node ends as an empty text or list.
    static QDomElement languages() {
        return document_.documentElement().firstChildElement("languages");
    }
    static QDomElement node(const QString& code) { return languages().firstChildElement(code); }

    // The texts of a language node: the plain keys, or with `prev` the condition phrases.
    static QList<QDomElement> texts(const QString& code, bool prev) {
        QList<QDomElement> result;
        // The phrases are nested in a group inside the language node, so that group is itself a
        // child of the node. It is left out of the plain keys below, or it would be counted as one
        // of them.
        const QDomElement parent = prev ? node(code).firstChildElement(kPrevGroup) : node(code);
        for (const QDomElement& e : childElements(parent))
            if (prev || e.tagName() != kPrevGroup)
                result.append(e);
        return result;
    }

    // Static because the framework builds a new fixture object for each test, and inline so that
    // the definition can stand in the class.
    static inline QByteArray bytes_;
    static inline QDomDocument document_;
    static inline std::string problem_;
};

// Whitespace between elements is layout only; anything else (attributes, stray text, text
// mixed with elements) would be read differently by a lookup that takes the element's text.
void expectOnlyElementsOrOneText(const QDomElement& element) {
    // The traces pile up through the recursion, so a failure names the whole path from the root
    // down to the element.
    SCOPED_TRACE(str(element.tagName()));
    EXPECT_TRUE(element.attributes().isEmpty());
    const QDomNodeList nodes = element.childNodes();
    const QList<QDomElement> children = childElements(element);
    if (children.isEmpty()) {
        // A leaf may be empty or hold a single text or CDATA node. A comment beside the text would
        // make two nodes and fail.
        EXPECT_LE(nodes.count(), 1);
        EXPECT_TRUE(nodes.isEmpty() || nodes.at(0).isText() || nodes.at(0).isCDATASection());
        return;
    }
    // The parser drops text made of whitespace alone by default, so indentation adds no nodes. Any
    // surplus over the child elements is therefore real text or a comment.
    EXPECT_EQ(nodes.count(), children.count()) << "text mixed with elements";
    for (const QDomElement& child : children)
        expectOnlyElementsOrOneText(child);
}

TEST_F(LangPackContent, HeaderListAndLanguageNodesFollowTheFormat) {
    // Compared from the first byte, so a byte order mark or a blank line before the declaration
    // fails too.
    EXPECT_TRUE(bytes_.startsWith(R"(<?xml version="1.0" encoding="utf-8"?>)"));
    const QDomElement root = document_.documentElement();
    EXPECT_EQ(str(root.tagName()), "bvtlangpack");
    // Joining the names checks their number, spelling and order in one comparison, and a failure
    // prints the whole list.
    EXPECT_EQ(str(tagNames(childElements(root)).join(' ')), "languages");

    QStringList expected = {"version", "charsetInput", "list"};
    expected += kNodeOrder;
    EXPECT_EQ(str(tagNames(childElements(languages())).join(' ')), str(expected.join(' ')));

    // The download test in LocalServicesTest.cpp replaces this same number with 130, and the maker
    // settings it edits announce 129, so a new version has to be changed there as well.
    EXPECT_EQ(str(languages().firstChildElement("version").text()), "129");
    // Letters of the Latin and Cyrillic blocks, the space and the comma.
    EXPECT_EQ(
        str(languages().firstChildElement("charsetInput").text()),
        str(QStringLiteral("A-Z a-z \u00C0-\u00FF \u0100-\u01FF , \u0400-\u0481 \u048A-\u051D")));

    // English comes first, then the others by code. The labels are each language's own name for
    // itself.
    const std::vector<std::pair<QString, QString>> list = {{"en", "English"},
                                                           {"ar", QString::fromUtf8("العربية")},
                                                           {"de", "Deutsch"},
                                                           {"es", QString::fromUtf8("Español")},
                                                           {"fr", QString::fromUtf8("Français")},
                                                           {"it", "Italiano"},
                                                           {"pt", QString::fromUtf8("Português")},
                                                           {"ru", QString::fromUtf8("русский")},
                                                           {"tr", QString::fromUtf8("Türk")}};
    const QList<QDomElement> entries = childElements(languages().firstChildElement("list"));
    // Fatal, because the loop indexes both lists with the same counter.
    ASSERT_EQ(entries.size(), qsizetype(list.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(str(entries[i].tagName()), "lang");
        EXPECT_EQ(str(tagNames(childElements(entries[i])).join(' ')), "code label");
        EXPECT_EQ(str(entries[i].firstChildElement("code").text()), str(list[i].first));
        EXPECT_EQ(str(entries[i].firstChildElement("label").text()), str(list[i].second));
    }

    expectOnlyElementsOrOneText(root);
}

TEST_F(LangPackContent, EveryLanguageHoldsExactlyTheEnglishKeysWithText) {
    const QStringList englishPlain = tagNames(texts("en", false));
    const QStringList englishPrev = tagNames(texts("en", true));
    // English is the reference for the other languages, and comparing it with itself cannot reveal
    // a lost key. The fixed counts do that; the phrase group is not included in this one. Adding a
    // key means raising the number and translating it in every language.
    EXPECT_EQ(
        englishPlain.size(),
        104); // with the photo page's messages and the names of controls that show only a picture
    EXPECT_EQ(englishPrev.size(), 72);

    for (const QString& code : kNodeOrder) {
        SCOPED_TRACE(str(code));
        ASSERT_FALSE(node(code).firstChildElement(kPrevGroup).isNull());
        // This searches at every depth, so a second group nested somewhere inside the language is
        // found as well.
        EXPECT_EQ(node(code).elementsByTagName(kPrevGroup).count(), 1);
        for (bool prev : {false, true}) {
            const QList<QDomElement> elements = texts(code, prev);
            const QStringList names = tagNames(elements);
            const QStringList english = prev ? englishPrev : englishPlain;
            const QSet<QString> have(names.begin(), names.end());
            const QSet<QString> want(english.begin(), english.end());
            // A set drops repeats: names Min, Min, Max give 3 in the list but 2 in the set.
            EXPECT_EQ(have.size(), names.size()) << "a key is repeated";
            // Set differences are compared with an empty string, so a failure lists the offending
            // keys. The order of keys within a language is left free.
            EXPECT_EQ(str(QStringList((want - have).values()).join(' ')), "") << "missing";
            EXPECT_EQ(str(QStringList((have - want).values()).join(' ')), "") << "not English";
            for (const QDomElement& e : elements) {
                const QString text = e.text();
                // text() joins the texts of nested elements, so markup left unescaped would pass
                // the other checks while losing its tags.
                EXPECT_TRUE(childElements(e).isEmpty()) << str(e.tagName());
                EXPECT_FALSE(text.trimmed().isEmpty()) << str(e.tagName()) << " is empty";
                // Spaces at either end would show on screen, so the text has to equal its trimmed
                // form.
                EXPECT_EQ(str(text), str(text.trimmed())) << str(e.tagName());
            }
        }
    }
}

TEST_F(LangPackContent, EnglishTextsAreTheOriginalWording) {
    const std::vector<std::pair<QString, std::string>> plain = {
        {"AlwaysHideOnStrart", "Always hide on start"},
        {"Informations", "Information"},
        {"RateMePlease", "Rate me, please"},
        {"GPStimeout", "GPS timeout."},
        {"GetCityNameByCoordinates", "Get City name by coordinates."},
        {"Min", "Min:"},
        {"mph", "mp/h"},
        {"imhere", "I'M HERE"},
        {"ShareInProgress", "Share in progress..."},
        {"skipAll", "skip all >"},
        {"GPSreading", "GPS reading..."},
        {"GPSnotActive", "GPS not active!"},
        {"GeolocationNotSupported", "Geolocation is not supported!"},
        {"GetItOnTheStore", "Get it on the store \u203A"},
        {"ThisApplicationIsDevelopedBy", "This application is developed by:"}};
    for (const auto& [key, text] : plain)
        EXPECT_EQ(str(node("en").firstChildElement(key).text()), text) << str(key);

    const std::vector<std::pair<QString, std::string>> prev = {
        {"sanddustwhirls", "sand/dust whirls"},
        {"highwindneargale", "High wind, near gale"},
        {"fog", "Fog"},
        {"skyisclear", "sky is clear"}};
    // Condition phrases are looked up inside their own group; searching the language node directly
    // would find nothing.
    const QDomElement englishPrev = node("en").firstChildElement(kPrevGroup);
    for (const auto& [key, text] : prev)
        EXPECT_EQ(str(englishPrev.firstChildElement(key).text()), text) << str(key);

    // Widgets hold English day and month names and use them as keys.
    const QStringList calendar = {
        "Sun",     "Mon",       "Tue",     "Wed",       "Thu",      "Fri",    "Sat",
        "Sunday",  "Monday",    "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
        "January", "February",  "March",   "April",     "May",      "June",   "July",
        "August",  "September", "October", "November",  "December"};
    // In English each name is its own key, so a lookup with "Sun" has to give "Sun" back.
    for (const QString& key : calendar)
        EXPECT_EQ(str(node("en").firstChildElement(key).text()), str(key));

    // A condition phrase is found by stripping whitespace, commas and slashes and lower-casing.
    static const QRegularExpression stripped(QStringLiteral("[\\s,/]"));
    // Traced on two entries: "sand/dust whirls" gives sanddustwhirls and "High wind, near gale"
    // gives highwindneargale. A phrase reworded without renaming its key could no longer be found.
    // text() returns a copy, so the document shared by the tests is not altered.
    for (const QDomElement& e : texts("en", true))
        EXPECT_EQ(str(e.tagName()), str(e.text().remove(stripped).toLower()));
}

TEST_F(LangPackContent, ArabicTextsAreWrittenInArabicScript) {
    // Tags are removed first, since their names are Latin letters and would be reported as
    // foreign.
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    for (bool prev : {false, true}) {
        for (const QDomElement& e : texts("ar", prev)) {
            const QString text = e.text().remove(markup);
            int arabic = 0;
            QString foreign;
            for (QChar c : text) {
                // Digits, spaces and punctuation are common to many scripts and say nothing about
                // the language.
                if (!c.isLetter())
                    continue;
                if (c.script() == QChar::Script_Arabic)
                    ++arabic;
                else
                    foreign += c;
            }
            // Needed beside the next check: a text of digits or signs alone has no foreign letters
            // and would pass that one.
            EXPECT_GT(arabic, 0) << str(e.tagName()) << ": " << str(text);
            // The letters are collected instead of counted, so a failure shows exactly what was
            // left, for example "GPS".
            EXPECT_EQ(str(foreign), "") << str(e.tagName()) << ": " << str(text);
        }
    }
}

TEST_F(LangPackContent, DayAndMonthNamesAreTranslatedAndDistinct) {
    const std::vector<QStringList> groups = {
        {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
        {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        {"January", "February", "March", "April", "May", "June", "July", "August", "September",
         "October", "November", "December"}};
    for (const QString& code : kNodeOrder) {
        SCOPED_TRACE(str(code));
        for (const QStringList& group : groups) {
            // Started afresh for each group, so a short name may equal a long one; within a group
            // two equal names would make days or months indistinguishable. Two missing keys also
            // fail, as both read as empty.
            QSet<QString> seen;
            for (const QString& key : group) {
                const QString text = node(code).firstChildElement(key).text();
                EXPECT_FALSE(seen.contains(text)) << str(key) << " repeats " << str(text);
                seen.insert(text);
                // Some month names are spelt as in English (German "April"); day names never.
                if (code != "en" && group.size() == 7) {
                    EXPECT_NE(str(text), str(key)) << "left in English";
                }
            }
        }
    }
}

TEST_F(LangPackContent, MessagesOnceWrittenInEnglishOnlyAreTranslated) {
    for (const QString key :
         {"GPSreading", "GPSnotActive", "GeolocationNotSupported", "GetItOnTheStore"}) {
        // The English wording is read from the pack, so rewording it needs no change here.
        const QString english = node("en").firstChildElement(key).text();
        for (const QString& code : kNodeOrder) {
            if (code == "en")
                continue;
            const QString text = node(code).firstChildElement(key).text();
            EXPECT_NE(str(text), str(english)) << str(key) << " left in English in " << str(code);
            // A double space would point to a gap left inside the sentence.
            EXPECT_FALSE(text.contains(QStringLiteral("  "))) << str(key) << " in " << str(code);
        }
    }
}

} // namespace
