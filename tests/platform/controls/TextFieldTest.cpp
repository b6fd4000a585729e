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
