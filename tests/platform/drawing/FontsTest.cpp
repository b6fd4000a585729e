#include "platform/drawing/Fonts.h"

#include <QFile>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// The fonts each run of a one-line text is drawn with, and whether any of its characters
// found no font (glyph 0 is a font's "no such character" box).
struct Runs {
    QStringList families;
    bool missing = false;
};

Runs runsOf(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Runs r;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        // A run that no font can draw has a font engine without a face (and so without a
        // character map), which Qt cannot name.
        const QRawFont font = run.rawFont();
        const bool drawn =
            font.isValid() && !font.fontTable("cmap").isEmpty() && !run.glyphIndexes().contains(0);
        r.families << (drawn ? font.familyName() : QStringLiteral("none"));
        r.missing = r.missing || !drawn;
    }
    return r;
}

} // namespace

// Our faces come from the embedded fonts; what they lack (a city in Khmer in another
// user's report) still comes from the system's fonts, so nothing is drawn as boxes.
TEST(Fonts, EmbeddedFacesDrawTheirTextsAndTheSystemFillsInTheRest) {
    platform::Fonts::load();
    struct Case {
        const char* face;
        const char* family;
    };
    for (const Case& c : {Case{"Arial Unicode MS", "Noto Sans"}, Case{"FreeSerif", "FreeSerif"},
                          Case{"Calibri", "Carlito"}, Case{"Damion", "Dancing Script"}}) {
        SCOPED_TRACE(c.face);
        const Runs latin = runsOf("Milan, Italy", platform::Fonts::font(c.face, 20));
        EXPECT_EQ(latin.families, QStringList{c.family});
        EXPECT_FALSE(latin.missing);
    }
    const Runs arabic = runsOf(QStringLiteral("القاهرة"), platform::Fonts::font("x", 20));
    EXPECT_EQ(arabic.families, QStringList{"Noto Sans Arabic"});
    // Phnom Penh: no embedded font has Khmer letters.
    const Runs other = runsOf(QStringLiteral("Milan \u1797\u17D2\u1793\u17C6\u1796\u17C1\u1789"),
                              platform::Fonts::font("x", 20));
    EXPECT_FALSE(other.missing) << other.families.join(", ").toStdString();
}

// The embedded fonts are cut down to the letters of the app's languages: every letter of the
// embedded language pack, in each of its nine languages, is still drawn by them.
TEST(Fonts, EveryLetterOfTheLanguagesIsInTheEmbeddedFonts) {
    platform::Fonts::load();
    QFile pack(QStringLiteral(":/lang/bvt_lang_pack.xml"));
    ASSERT_TRUE(pack.open(QIODevice::ReadOnly));
    QString letters;
    for (const QChar c : QString::fromUtf8(pack.readAll()))
        if (c.isPrint() && !c.isSpace() && !letters.contains(c))
            letters += c;
    ASSERT_GT(letters.size(), 150);
    struct Case {
        const char* face;
        QStringList families; // that draw its letters
    };
    for (const Case& c : {Case{"Arial Unicode MS", {"Noto Sans", "Noto Sans Arabic"}},
                          Case{"FreeSerif", {"FreeSerif"}}}) {
        SCOPED_TRACE(c.face);
        const Runs runs = runsOf(letters, platform::Fonts::font(c.face, 20));
        EXPECT_FALSE(runs.missing);
        for (const QString& family : runs.families)
            EXPECT_TRUE(c.families.contains(family)) << family.toStdString();
    }
}
