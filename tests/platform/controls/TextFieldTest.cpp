#include "platform/controls/TextField.h"
#include "platform/io/Clock.h"
#include "platform/scene/Stage.h"

#include <gtest/gtest.h>

namespace {

struct Field {
    platform::VirtualClock clock;
    platform::Stage stage{clock};
    platform::Clip* root = new platform::Clip(stage, "root");
    platform::TextField* text =
        new platform::TextField(root, "text", {.size = 20}, QRectF(0, 0, 120, 30));
};

// The width of a text in a size, measured on a field of its own.
double widthIn(const QString& s, double size) {
    Field f;
    f.text->setStyle({.size = size});
    f.text->setText(s);
    return f.text->textWidth();
}

} // namespace

TEST(TextField, ATextToFitShrinksByWholePixelsToTheFieldDownToItsSmallestSize) {
    struct Case {
        const char* text;
        double fieldWidth;
    };
    const Case cases[] = {{"Settings", 200},
                          {"Einstellungen der Anwendung", 200},
                          {"Einstellungen der Anwendung und noch viel mehr", 120}};
    for (const Case& c : cases) {
        Field f;
        f.text->setField(QRectF(0, 0, c.fieldWidth, 30));
        f.text->setTextToFit(c.text, 26, 12);
        // The largest whole size from 26 down that fits, or 12.
        double expected = 26;
        while (expected > 12 && widthIn(c.text, expected) > c.fieldWidth)
            expected -= 1;
        EXPECT_EQ(f.text->style().size, expected) << c.text;
        EXPECT_EQ(f.text->textWidth(), widthIn(c.text, expected)) << c.text;
    }
}

TEST(TextField, ATextToFitFollowsTheFieldItIsSetFor) {
    const QString words = QStringLiteral("Einstellungen der Anwendung");
    Field f;
    f.text->setField(QRectF(0, 0, 400, 30));
    f.text->setTextToFit(words, 26, 12);
    // A narrower field afterwards keeps the size found for the wider one...
    f.text->setField(QRectF(0, 0, 120, 30));
    EXPECT_EQ(f.text->style().size, 26);
    // ...until the text is set to fit again; the same text in the same size again is no change.
    f.text->setTextToFit(words, 26, 12);
    const double narrow = f.text->style().size;
    EXPECT_LT(narrow, 26);
    f.text->setTextToFit(words, 26, 12);
    EXPECT_EQ(f.text->style().size, narrow);
    // A plain text set later keeps the fitted size; a size set from outside is kept as given.
    f.text->setText(QStringLiteral("Mehr"));
    EXPECT_EQ(f.text->style().size, narrow);
    f.text->setStyle({.size = 30});
    EXPECT_EQ(f.text->style().size, 30);
}

TEST(TextField, ALineCutByItsFieldEndsWithAnEllipsis) {
    const QString city = QStringLiteral("Saint petersburg, russian federation");
    const QString arabic = QString::fromUtf8("سانت بطرسبرغ، الاتحاد الروسي");
    struct Case {
        QString text;
        Qt::Alignment align;
        double width;
        double scroll;
        bool cut;
    };
    const Case cases[] = {
        {city, Qt::AlignLeft, 600, 0, false}, // fits: shown whole
        {city, Qt::AlignLeft, 150, 0, true},   {city, Qt::AlignRight, 150, 0, true},
        {city, Qt::AlignCenter, 150, 0, true}, {arabic, Qt::AlignRight, 120, 0, true},
        {city, Qt::AlignLeft, 150, 40, false}, // scrolled, as a field being typed in is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.width));
        Field f;
        f.text->setStyle({.size = 18, .align = c.align | Qt::AlignVCenter});
        f.text->setField(QRectF(10, 0, c.width, 30));
        f.text->setText(c.text);
        f.text->setScrollH(c.scroll);
        const QString shown = f.text->shownText();
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut) << shown.toStdString();
        EXPECT_EQ(f.text->text(), c.text); // what is read out stays whole
        if (c.cut) {
            // Arabic letters keep their joined shape before the ellipsis (a zero-width joiner).
            const QString kept = shown.chopped(1).remove(QChar(0x200D));
            EXPECT_TRUE(c.text.startsWith(kept)) << shown.toStdString();
            // Drawn within the field, with no letter cut at its edge.
            const QRectF drawn = f.text->textRect();
            EXPECT_GE(drawn.left(), 10 - 1e-9);
            EXPECT_LE(drawn.right(), 10 + c.width + 1e-9);
            EXPECT_GT(drawn.width(), c.width - 20);
        }
    }
    // Rich text and wrapped text are not cut this way.
    Field rich;
    rich.text->setHtmlText("<b>" + city + "</b>");
    EXPECT_EQ(rich.text->shownText(), city);
}
