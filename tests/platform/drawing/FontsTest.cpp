#include "platform/drawing/Fonts.h"

#include "platform/controls/TextField.h"
#include "platform/io/Clock.h"
#include "platform/scene/Stage.h"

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
// user's report) still comes from the system's fonts, so nothing is drawn as boxes. Those are
// read only for such a text, and our faces stay ours after it.
TEST(Fonts, EmbeddedFacesDrawTheirTextsAndTheSystemFillsInTheRest) {
    platform::Fonts::load();
    struct Case {
        const char* face;
        const char* family;
    };
    const auto ourFacesDrawLatinAndArabic = [] {
        for (const Case& c : {Case{"Arial Unicode MS", "Noto Sans"}, Case{"FreeSerif", "FreeSerif"},
                              Case{"Calibri", "Carlito"}, Case{"Damion", "Dancing Script"}}) {
            SCOPED_TRACE(c.face);
            const Runs latin = runsOf("Milan, Italy", platform::Fonts::font(c.face, 20));
            EXPECT_EQ(latin.families, QStringList{c.family});
            EXPECT_FALSE(latin.missing);
        }
        const Runs arabic = runsOf(QStringLiteral("القاهرة"), platform::Fonts::font("x", 20));
        EXPECT_EQ(arabic.families, QStringList{"Noto Sans Arabic"});
    };
    ourFacesDrawLatinAndArabic();
    // Nothing of the languages' own letters, nor a mark a text may carry, calls for them.
    platform::Fonts::cover(QStringLiteral("Ünïcödé, Москва, القاهرة 25°C \u200F\u00A0\u2026\n"));
    EXPECT_FALSE(platform::Fonts::systemFontsInUse());

    // Phnom Penh: no embedded font has Khmer letters. Laying the text out in a field reads
    // the system's fonts, and a font of theirs draws it.
    const QString phnomPenh = QStringLiteral("Milan \u1797\u17D2\u1793\u17C6\u1796\u17C1\u1789");
    platform::VirtualClock clock;
    platform::Stage stage{clock};
    auto* field = new platform::TextField(new platform::Clip(stage, "root"), "city", {.size = 20},
                                          QRectF(0, 0, 300, 30));
    field->setText(phnomPenh);
    EXPECT_GT(field->textWidth(), 0);
    EXPECT_TRUE(platform::Fonts::systemFontsInUse());
    const Runs khmer = runsOf(phnomPenh, platform::Fonts::font(field->style().face, 20));
    EXPECT_FALSE(khmer.missing) << khmer.families.join(", ").toStdString();
    ourFacesDrawLatinAndArabic();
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
