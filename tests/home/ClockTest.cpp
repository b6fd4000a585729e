/*
 * Covers the clock face: its hands, the five-day strip with names and temperature lines, the timed
 * reveal of that strip, and the share, day and conditions buttons. Tests feed days through
 * setMeteo, start the reveal with startAnim, move virtual time and then read the clips or the
 * events logged at the root. The strip keeps its raw keys and Celsius strings, from which setLang
 * and updateUnits redraw the texts. Buttons depend on state that the reveal changes, so several
 * tests must run it before they tap.
 */
#include "HomeFixture.h"

#include "home/Clock.h"
#include "home/Meteo.h"
#include "home/OrologioBG.h"
#include "platform/controls/Panel.h"
#include "platform/controls/TextField.h"
#include "platform/drawing/Markup.h"
#include "widgets/Condition.h"
#include "widgets/ShareTool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The members are initialised before the constructor body runs, so the widget already exists when
// recording begins and events sent during its construction are not logged.
struct ClockFixture : HomeFixture {
    ClockFixture() {
        bg->setPos(240, 245);
        record({"orologioVisibile", "cameraAccessEvent", "getForecastDailyEvent",
                "getForecastDailyNowEvent", "getBannerEvent", "clickMeteoTool"});
    }
    void fill() {
        const char* keys[] = {"Sun", "Mon", "Tue", "Wed", "Thu"};
        for (int i = 0; i < 5; ++i)
            clock_->setMeteo(i, keys[i], "800", "12", "21");
    }
    // The names come out in arrObj order, which is also the reveal order, so tests can compare the
    // result with arrObj or a slice of it.
    QStringList visibleElements() const {
        QStringList out;
        for (const QString& name : clock_->arrObj)
            if (clock_->child(name)->visible())
                out << name;
        return out;
    }
    QPointF onStage(platform::Clip* c) const { return c->toStage(QPointF(0, 0)); }

    // Must stay declared before clock_, whose initialiser reads it.
    OrologioBG* bg = new OrologioBG(root);
    Clock* clock_ = bg->clock;
};

} // namespace

// The second hand stands at 6 * s, the minute hand at 6 * m + s / 10 and the hour hand at 30 * h +
// m / 2 + s / 120. For 23:59:59 the hour hand gets 690 + 29.5 + 0.4917 = 719.99, and it is not
// brought back below 360.
TEST(ClockFace, HandAnglesFollowTheTimeUnreduced) {
    ClockFixture f;
    const struct {
        int h, m, s;
        double second, minute, hour;
    } cases[] = {
        {23, 59, 59, 354, 359.9, 719.991666},
        {0, 0, 0, 0, 0, 0},
        {10, 10, 30, 180, 63, 305.25},
        {12, 0, 1, 6, 0.1, 360.008333},
    };
    for (const auto& c : cases) {
        f.clock_->setOra(c.h, c.m, c.s);
        EXPECT_NEAR(f.clock_->lS->rotation(), c.second, 1e-5) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_NEAR(f.clock_->lM->rotation(), c.minute, 1e-5);
        EXPECT_NEAR(f.clock_->lO->rotation(), c.hour, 1e-5);
    }
    // One event for each setOra call, midnight included.
    EXPECT_EQ(f.events.count("orologioVisibile"), 4);
}

// The listener runs inside setOra, so what it reads is the state before the hands move. Code that
// handles orologioVisibile must not expect the new angles yet.
TEST(ClockFace, TellsTheControllerBeforeMovingTheHands) {
    ClockFixture f;
    f.clock_->setOra(1, 2, 3);
    double secondSeen = -1;
    f.root->on("orologioVisibile", {&f, "peek"},
               [&](platform::Event&) { secondSeen = f.clock_->lS->rotation(); });
    f.clock_->setOra(4, 5, 6);
    EXPECT_EQ(secondSeen, 18); // still 3 s
    EXPECT_EQ(f.clock_->lS->rotation(), 36);
}

TEST(ClockFace, TemperatureLinesInBothUnits) {
    ClockFixture f;
    // Left-out temperatures become the placeholder "--", which is stored like a value and passes
    // through unit switches unchanged.
    f.clock_->setMeteo(2, "Wed", "800");
    EXPECT_EQ(f.clock_->dayL[2]->text(), "Wed");
    EXPECT_EQ(f.clock_->minL[2]->htmlText(), "<font size='12px'>Min:</font> --°");
    EXPECT_EQ(f.clock_->maxL[2]->text(), "Max: --°");
    EXPECT_EQ(f.clock_->lowArr.value(2), "--");

    f.clock_->setMeteo(0, "Sun", "800", "0", "-40");
    // Low and high are stored independently and need not be in order. In Fahrenheit 12 gives 53.6,
    // shown as 54, and -3 gives 26.6, shown as 27.
    f.clock_->setMeteo(1, "Mon", "800", "12", "-3");
    Model::instance().units = "imperial";
    f.clock_->updateUnits();
    EXPECT_EQ(f.clock_->minL[0]->text(), "Min: 32°");
    EXPECT_EQ(f.clock_->maxL[0]->text(), "Max: -40°");
    EXPECT_EQ(f.clock_->minL[1]->text(), "Min: 54°");
    EXPECT_EQ(f.clock_->maxL[1]->text(), "Max: 27°");
    EXPECT_EQ(f.clock_->minL[2]->text(), "Min: --°");
    Model::instance().units = "metric";
    f.clock_->updateUnits();
    EXPECT_EQ(f.clock_->minL[0]->text(), "Min: 0°");
    EXPECT_EQ(f.clock_->maxL[0]->text(), "Max: -40°");
    // The stored strings stay in Celsius after both switches, so changing units back and forth
    // adds no rounding error.
    EXPECT_EQ(f.clock_->lowArr, QStringList({"0", "12", "--"}));
}

// Exact halves go towards the larger number, also below zero: -22.5 gives -8.5, shown as -8, and
// -17.5 gives 0.5, shown as 1. Text without a usable number gives "--", and so does 1e308, whose
// conversion overflows a double.
TEST(ClockFace, FahrenheitRoundsHalvesUpward) {
    const struct {
        const char* celsius;
        const char* fahrenheit;
    } cases[] = {
        {"12", "54"},    {"-3", "27"},    {"0", "32"},     {"-40", "-40"}, {"2.5", "37"},
        {"-22.5", "-8"}, {"-17.5", "1"},  {"--", "--"},    {"", "--"},     {"warm", "--"},
        {"nan", "--"},   {"1e308", "--"}, {"37.5", "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Clock::convertToFahrenheit(c.celsius), c.fahrenheit) << c.celsius;
}

// A value must parse as a number to be shown, while a label is escaped: its tag characters come
// back as plain text and do not set a font size.
TEST(ClockFace, TextsFromOutsideAreNeverMarkup) {
    ClockFixture f;
    f.clock_->setMeteo(0, "Sun", "800", "<b>1</b>", "3");
    EXPECT_EQ(f.clock_->minL[0]->text(), "Min: --°"); // no number
    const QString line = Clock::temperatureLine("<font size='40'>", "5");
    EXPECT_EQ(platform::Markup::toPlainText(line), "<font size='40'> 5°");
}

// setLang looks the name up again from the stored key, so the "Wed" given once turns into "Mer"
// and then "Ср" without another setMeteo.
TEST(ClockFace, LanguageChangeRedrawsNamesAndLines) {
    ClockFixture f;
    f.clock_->setMeteo(3, "Wed", "800", "4", "9");
    Model::instance().currLang = "it";
    f.clock_->setLang();
    EXPECT_EQ(f.clock_->dayL[3]->text(), "Mer");
    EXPECT_EQ(f.clock_->maxL[3]->text(), "Max: 9°");
    Model::instance().currLang = "ru";
    f.clock_->setLang();
    EXPECT_EQ(f.clock_->dayL[3]->text(), "Ср");
    EXPECT_EQ(f.clock_->maxL[3]->text(), "Макс: 9°");
    // A right-to-left label still comes first in the line and the value stays whole.
    Model::instance().currLang = "ar";
    f.clock_->setLang();
    EXPECT_TRUE(f.clock_->minL[3]->text().contains(QString::fromUtf8("الصغرى: ")));
    EXPECT_TRUE(f.clock_->minL[3]->text().contains("4°"));
    // Days never given stay blank; a key the language lacks gives an empty name.
    EXPECT_EQ(f.clock_->dayL[0]->text(), "");
    f.clock_->setMeteo(0, "Someday", "800", "1", "2");
    EXPECT_EQ(f.clock_->dayL[0]->text(), "");
}

TEST(ClockFace, NamesAndLinesFitTheirColumns) {
    ClockFixture f;
    const char* langs[] = {"en", "ar", "ru", "de", "fr", "es", "pt", "tr", "it"};
    const char* keys[] = {"Sun", "Mon", "Tue", "Wed", "Thu"};
    for (const char* lang : langs) {
        Model::instance().currLang = lang;
        for (int i = 0; i < 5; ++i)
            f.clock_->setMeteo(i, keys[i], "800", "-40", "-12");
        for (int i = 0; i < 5; ++i)
            for (platform::TextField* t :
                 {f.clock_->dayL[i], f.clock_->minL[i], f.clock_->maxL[i]}) {
                // A text may be narrowed by scaleX, so its width on screen is the unscaled width
                // times the scale. That product must fit the 70-unit column, and the unscaled text
                // must also fit its own field or its end would be clipped.
                const double shown = t->textWidth() * t->scaleX();
                EXPECT_LE(shown, 70) << lang << " " << t->name().toStdString();
                EXPECT_LE(t->textWidth(), t->field().width()) << lang; // nothing cut off
            }
    }
}

// One timer step every 50 ms shows one element, so the 20 elements are out at 1000 ms. A 21st step
// at 1050 ms closes the reveal: it resets nn, switches the share indicator, sends the events and
// stops the timer.
TEST(ClockFace, RevealsOneElementEvery50msInOrder) {
    ClockFixture f;
    f.fill();
    EXPECT_TRUE(f.visibleElements().isEmpty());
    f.clock_->startAnim();
    f.clock.advance(49);
    EXPECT_TRUE(f.visibleElements().isEmpty());
    f.clock.advance(1);
    EXPECT_EQ(f.visibleElements(), QStringList{"mc0"});
    // The button is enabled by the first step, although its indicator keeps the inactive look
    // until the closing step.
    EXPECT_TRUE(f.clock_->shareActive);
    EXPECT_EQ(f.clock_->shareTool->currentLabel(), "inactive");
    f.clock.advance(150);
    EXPECT_EQ(f.visibleElements(), QStringList({"mc0", "dayL0", "minL0", "maxL0"}));
    // Each fade is a 0.35 s strong ease-out from 0.
    platform::Clip* first = f.clock_->mc[0];
    // The first fade began at 50 ms and the time is now 225 ms, so it is at half of its 350 ms: 1
    // - 0.5 to the fifth power is about 0.969.
    f.clock.advance(25); // 175 ms into the first fade
    EXPECT_NEAR(first->alpha(), 1 - std::pow(0.5, 5), 0.02);
    f.clock.advance(775); // t = 1000: all 20 shown, closing step not yet
    EXPECT_EQ(f.visibleElements(), f.clock_->arrObj);
    EXPECT_EQ(f.clock_->nn, 20);
    EXPECT_FALSE(f.events.contains("getForecastDailyNowEvent"));
    f.clock.advance(50);
    EXPECT_EQ(f.clock_->nn, 0);
    EXPECT_EQ(f.clock_->shareTool->currentLabel(), "active");
    EXPECT_EQ(f.events.filter("get"), QStringList({"getForecastDailyNowEvent", "getBannerEvent"}));
    EXPECT_FALSE(f.clock_->myTimer.running());
    // The last fade began at 1000 ms and ends at 1350 ms, after the closing step, so more time
    // must pass before its alpha is 1.
    f.clock.advance(400);
    EXPECT_EQ(f.clock_->maxL[4]->alpha(), 1);
}

// Each pass of 1100 ms covers the full 1050 ms of a reveal. The firstTime flag holds the banner
// request back after the first pass.
TEST(ClockFace, BannerOnceForecastAfterEveryReveal) {
    ClockFixture f;
    f.fill();
    for (int run = 0; run < 3; ++run) {
        f.clock_->reset();
        f.clock_->startAnim();
        f.clock.advance(1100);
    }
    EXPECT_EQ(f.events.count("getForecastDailyNowEvent"), 3);
    EXPECT_EQ(f.events.count("getBannerEvent"), 1);
    EXPECT_FALSE(f.clock_->firstTime);
}

// A second call keeps nn and so neither hides nor repeats elements. After mc0, dayL0, minL0, maxL0
// and mc1 the next one is dayL1, and the closing events still come once.
TEST(ClockFace, StartAnimDuringARevealContinuesIt) {
    ClockFixture f;
    f.fill();
    f.clock_->startAnim();
    f.clock.advance(250); // five elements
    f.clock_->startAnim();
    EXPECT_EQ(f.clock_->nn, 5);
    f.clock.advance(50);
    EXPECT_EQ(f.visibleElements().size(), 6);
    EXPECT_EQ(f.visibleElements().last(), "dayL1");
    f.clock.advance(800);
    EXPECT_EQ(f.events.count("getForecastDailyNowEvent"), 1);
}

// reset hides what has been shown but leaves the timer and nn alone. Steps 8 to 20 therefore still
// show their elements, while the first seven stay hidden until a new reveal.
TEST(ClockFace, ResetMidRevealHidesAllAndTheRevealGoesOn) {
    ClockFixture f;
    f.fill();
    f.clock_->startAnim();
    f.clock.advance(350); // seven elements
    f.clock_->reset();
    EXPECT_TRUE(f.visibleElements().isEmpty());
    for (const auto& fade : f.clock_->twA)
        EXPECT_EQ(fade.target->alpha(), 0);
    EXPECT_TRUE(f.clock_->myTimer.running());
    EXPECT_EQ(f.clock_->nn, 7);
    f.clock.advance(700);
    EXPECT_EQ(f.visibleElements(), f.clock_->arrObj.mid(7));
    // The fade cut off by the reset must not carry on and raise the alpha of a hidden element.
    EXPECT_EQ(f.clock_->mc[0]->alpha(), 0);
    EXPECT_EQ(f.events.count("getForecastDailyNowEvent"), 1);
}

// Before the first reveal step a tap reaches the button but causes neither vibration nor event.
// One step is enough to enable it, and active(false) disables it again.
TEST(ClockFace, ShareButtonActsOnlyWhileActive) {
    ClockFixture f;
    const QPointF button = f.onStage(f.clock_->sharelBtn);
    EXPECT_EQ(f.stage.root()->hitTest(button), f.clock_->sharelBtn); // through the indicator
    f.tap(button);
    EXPECT_TRUE(f.vibrations().empty());
    EXPECT_FALSE(f.events.contains("cameraAccessEvent"));
    EXPECT_EQ(f.clock_->shareTool->currentFrame(), ShareTool::restFrame);

    f.clock_->startAnim();
    f.clock.advance(50);
    f.tap(button);
    EXPECT_EQ(f.vibrations(), std::vector<int>{50});
    EXPECT_EQ(f.events.count("cameraAccessEvent"), 1);

    f.clock_->active(false); // a new city was confirmed
    f.tap(button);
    EXPECT_EQ(f.events.count("cameraAccessEvent"), 1);
    EXPECT_EQ(f.vibrations().size(), 1u);
}

// daysNum starts at -1, meaning no day chosen, and a tap where a hidden icon lies must leave it
// so. The 1100 ms wait lets the whole strip appear first.
TEST(ClockFace, DayIconsReportTheirIndexOnlyWhenShown) {
    ClockFixture f;
    f.fill();
    const QPointF icon3 = f.onStage(f.clock_->mc[3]);
    f.tap(icon3);
    EXPECT_EQ(f.clock_->daysNum, -1);
    f.clock_->startAnim();
    f.clock.advance(1100);
    f.tap(icon3);
    EXPECT_EQ(f.clock_->daysNum, 3);
    f.tap(f.onStage(f.clock_->mc[0]) + QPointF(20, 20)); // the icon's box, off its ink
    EXPECT_EQ(f.clock_->daysNum, 0);
    EXPECT_EQ(f.events.count("getForecastDailyEvent"), 2);
}

TEST(ClockFace, ConditionsButtonAndErrorsReachTheWidget) {
    ClockFixture f;
    // The hands, the share indicator and the registers let touches through.
    for (platform::Clip* c : {f.clock_->lS, f.clock_->lM, f.clock_->lO,
                              static_cast<platform::Clip*>(f.clock_->meteoTool)})
        EXPECT_FALSE(c->mouseEnabled() || c->mouseChildren()) << c->name().toStdString();
    f.tap(f.onStage(f.clock_->meteoTool) + QPointF(60, 10));
    EXPECT_EQ(f.events.count("clickMeteoTool"), 1);
    EXPECT_EQ(f.vibrations(), std::vector<int>{50});
    // resetMeteo sets the loading line going, so the checks below prove that the clock's
    // errorMeteo is passed on to the conditions widget.
    f.clock_->meteoTool->resetMeteo();
    f.clock_->errorMeteo();
    EXPECT_FALSE(f.clock_->meteoTool->loadingThinMC->visible());
    EXPECT_FALSE(f.clock_->meteoTool->loadingThinMC->playing());
}

// Indexes outside 0 to 4 must store nothing, not even padding. A valid index beyond the end of the
// list fills the gap with empty names, so day 1 after a clear gives an empty name and "Mon".
TEST(ClockFace, DaysOutsideTheStripAreIgnored) {
    ClockFixture f;
    f.clock_->setMeteo(5, "Sun", "800", "1", "2");
    f.clock_->setMeteo(-1, "Sun", "800", "1", "2");
    EXPECT_TRUE(f.clock_->arrayDOW.isEmpty());
    // The pipeline clears the names before it fills the days again.
    f.clock_->setMeteo(4, "Thu", "800", "1", "2");
    f.clock_->arrayDOW.clear();
    f.clock_->setMeteo(1, "Mon", "113", "1", "2");
    EXPECT_EQ(f.clock_->arrayDOW, QStringList({"", "Mon"}));
    // Only two names are stored for five days here, so the redraw has to cope with a list shorter
    // than the strip.
    f.clock_->setLang();
    EXPECT_EQ(f.clock_->dayL[1]->text(), "Mon");
}

// Each look is a single labelled frame on which the timeline must stand still, or the indicator
// would drift from one state into the next.
TEST(ShareIndicator, RestsThenShowsInactiveAndActiveLooks) {
    HomeFixture f;
    ShareTool tool(f.root);
    EXPECT_EQ(tool.currentLabel(), "rest");
    tool.active(false);
    EXPECT_EQ(tool.currentFrame(), 2);
    EXPECT_EQ(tool.currentLabel(), "inactive");
    tool.active(true);
    EXPECT_EQ(tool.currentFrame(), 3);
    EXPECT_EQ(tool.currentLabel(), "active");
    EXPECT_FALSE(tool.playing());
}
