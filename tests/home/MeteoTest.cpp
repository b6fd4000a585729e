/*
 * Covers the current-conditions widget with its city, country, temperature, humidity, picture and
 * loading line, and the thermometer. updateMeteo fills the fields and ends the loading state,
 * resetMeteo blanks them and starts it again, and errorMeteo ends it without data. The last valid
 * temperature outlives blanking and feeds updateUnits. Texts too wide for their field are moved by
 * a marquee that counts display frames, so those tests step the clock and record the shift on each
 * frame.
 */
#include "HomeFixture.h"

#include "home/Meteo.h"
#include "platform/controls/TextField.h"
#include "widgets/ClippedPicture.h"
#include "widgets/Condition.h"
#include "widgets/Termometro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct MeteoFixture : HomeFixture {
    MeteoFixture() { record({"clickMeteoTool"}); }
    Meteo* meteo = new Meteo(root);
    void fill(const QString& city, const QString& country = "IT", const QString& t = "21") {
        meteo->updateMeteo(city, country, "800", t, "40%");
    }
};

} // namespace

// In imperial units 21 gives 69.8, shown as 70. updateUnits redraws from the stored value, with no
// second updateMeteo.
TEST(CurrentConditions, FillsAndSwitchesUnits) {
    MeteoFixture f;
    EXPECT_TRUE(f.meteo->loadingThinMC->playing()); // blank and waiting at first
    f.fill("Milan, Italy");
    EXPECT_EQ(f.meteo->localita->text(), "Milan");
    EXPECT_EQ(f.meteo->country->text(), "Italy");
    EXPECT_EQ(f.meteo->temperatura->htmlText(), "<b>21°c</b>");
    EXPECT_EQ(f.meteo->umidita->text(), "40%");
    EXPECT_EQ(f.meteo->condizioni->currentLabel(), "sunny");
    EXPECT_FALSE(f.meteo->loadingThinMC->visible());
    EXPECT_FALSE(f.meteo->loadingThinMC->playing());
    Model::instance().units = "imperial";
    f.meteo->updateUnits();
    EXPECT_EQ(f.meteo->temperatura->text(), "70°f");
}

// Zero is a real reading and must not be taken for "nothing received", the one state in which
// updateUnits draws nothing.
TEST(CurrentConditions, AStoredZeroIsRedrawnInEitherUnit) {
    MeteoFixture f;
    f.meteo->updateUnits(); // nothing received yet: nothing to draw
    EXPECT_EQ(f.meteo->temperatura->text(), "");
    f.fill("Oslo", "NO", "0");
    EXPECT_EQ(f.meteo->temperatura->text(), "0°c");
    Model::instance().units = "imperial";
    f.meteo->updateUnits();
    EXPECT_EQ(f.meteo->temperatura->text(), "32°f");
    Model::instance().units = "metric";
    f.meteo->updateUnits();
    EXPECT_EQ(f.meteo->temperatura->text(), "0°c");
}

// Blanked fields hold a bold space, not an empty string. A unit switch during this state writes
// the kept temperature into its field again: -3 gives 26.6, shown as 27.
TEST(CurrentConditions, BlankingKeepsTheLastTemperatureForUnitSwitches) {
    MeteoFixture f;
    f.meteo->updateMeteo("Milan, Italy", "IT", "801", "-3", "80%");
    f.meteo->resetMeteo();
    for (platform::TextField* t :
         {f.meteo->localita, f.meteo->country, f.meteo->temperatura, f.meteo->umidita})
        EXPECT_EQ(t->htmlText(), "<b> </b>") << t->name().toStdString();
    EXPECT_EQ(f.meteo->condizioni->currentFrame(), 1);
    EXPECT_TRUE(f.meteo->loadingThinMC->visible());
    EXPECT_TRUE(f.meteo->loadingThinMC->playing());
    EXPECT_EQ(f.meteo->loadingThinMC->currentFrame(), 1);
    Model::instance().units = "imperial";
    f.meteo->updateUnits();
    EXPECT_EQ(f.meteo->temperatura->text(), "27°f");
    // An error stops the loading line and leaves the fields blank.
    f.meteo->errorMeteo();
    EXPECT_FALSE(f.meteo->loadingThinMC->visible());
    EXPECT_FALSE(f.meteo->loadingThinMC->playing());
    EXPECT_EQ(f.meteo->localita->htmlText(), "<b> </b>");
}

// The city is the text before the first comma, possibly empty. The country comes from the second
// argument: a known code in either case becomes a name, as "de" becomes Germany, and anything else
// is shown as given. That is why "Nowhere" does not appear. Tags in a city name are shown
// literally.
TEST(CurrentConditions, CityAndCountryTexts) {
    MeteoFixture f;
    const struct {
        const char *city, *country, *shownCity, *shownCountry;
    } cases[] = {
        {"Milan, Italy", "IT", "Milan", "Italy"},   {"Berlin", "de", "Berlin", "Germany"},
        {", Nowhere", "Italy", "", "Italy"},        {"London, UK, Europe", "gb", "London", "U.K."},
        {"<b>Bold</b>", "SS", "<b>Bold</b>", "SS"},
    };
    for (const auto& c : cases) {
        f.fill(c.city, c.country);
        EXPECT_EQ(f.meteo->localita->text(), c.shownCity) << c.city;
        EXPECT_EQ(f.meteo->country->text(), c.shownCountry) << c.country;
    }
}

// An empty or unreadable temperature changes neither the field nor lastTemperature, while the rest
// of the update still applies.
TEST(CurrentConditions, MissingTemperatureKeepsTheOneShown) {
    MeteoFixture f;
    f.fill("Rome", "IT", "18");
    f.fill("Rome", "IT", "");
    EXPECT_EQ(f.meteo->temperatura->text(), "18°c");
    f.fill("Rome", "IT", "hot"); // no number: treated as missing
    EXPECT_EQ(f.meteo->temperatura->text(), "18°c");
    EXPECT_EQ(f.meteo->lastTemperature(), 18);
    // An unknown condition code leaves the picture as it was.
    f.meteo->updateMeteo("Rome", "IT", "951", "18", "50%");
    EXPECT_EQ(f.meteo->condizioni->currentLabel(), "sunny");
}

// Turning vibraMode off silences only the vibration; the event is sent both times.
TEST(CurrentConditions, TapVibratesAndAsksForTheCityChooser) {
    MeteoFixture f;
    f.meteo->clickMeteo();
    EXPECT_EQ(f.events, QStringList{"clickMeteoTool"});
    EXPECT_EQ(f.vibrations(), std::vector<int>{50});
    Model::instance().vibraMode = false;
    f.meteo->clickMeteo();
    EXPECT_EQ(f.events.size(), 2);
    EXPECT_EQ(f.vibrations().size(), 1u);
}

namespace {

// The shift of a field on each display frame, as the marquee leaves it.
std::vector<double> shifts(HomeFixture& f, platform::TextField* field, int frames) {
    std::vector<double> out;
    auto probe = f.clock.onFrame([&] { out.push_back(field->scrollH()); });
    // Steps of one millisecond end the loop as soon as enough frames are in, so the next call goes
    // on from where this one stopped.
    while (int(out.size()) < frames)
        f.clock.advance(1);
    return out;
}

} // namespace

// With an overflow of 10 the cycle has 50 frames: 1 to 20 show shift 0, frame 21 shows 1, frame 49
// shows 29, frame 50 holds 29, and frame 51 is back at 0. Two cycles are recorded to prove the
// wrap.
TEST(CurrentConditions, MarqueeCycleOfOverflowPlusFortyFrames) {
    MeteoFixture f;
    const QString city = "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch";
    const QString country = "United Kingdom of Great Britain and Northern Ireland";
    f.fill(city, country);
    ASSERT_TRUE(f.meteo->scrolling());
    ASSERT_TRUE(f.meteo->scrollingCountry());
    for (platform::TextField* field : {f.meteo->localita, f.meteo->country}) {
        const int overflow = int(std::ceil(field->textWidth()) - field->field().width());
        ASSERT_GT(overflow, 0);
        const int cycle = overflow + 40;
        const auto seen = shifts(f, field, 2 * cycle);
        for (int k = 1; k <= 2 * cycle; ++k) {
            // Frame k of a cycle: 20 frames at rest, a pixel a frame, the last shift held once.
            const int inCycle = (k - 1) % cycle + 1;
            const double expected = inCycle == cycle ? overflow + 19 : std::max(0, inCycle - 20);
            ASSERT_EQ(seen[k - 1], expected) << field->name().toStdString() << " frame " << k;
        }
        // Both counters advance on the same frames, so the country has been moving while the city
        // was measured. Without this the second pass would start in mid-cycle.
        f.meteo->scrollo = f.meteo->scrolloCountry = 20; // both from rest for the next field
    }
    // A new text does not restart a marquee, nor does a reset stop it.
    f.clock.advance(500);
    const double counter = f.meteo->scrollo;
    f.fill(city, country);
    f.meteo->resetMeteo();
    EXPECT_EQ(f.meteo->scrollo, counter);
    EXPECT_TRUE(f.meteo->scrolling());
}

// The long name starts the marquee, which keeps running for later texts. The peak shift is the
// overflow plus 19, and for a text that fits the overflow is negative: with 5 units to spare the
// peak is 14, and with 19 or more nothing moves.
TEST(CurrentConditions, MarqueeOfALaterTextThatFits) {
    MeteoFixture f;
    f.fill("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch", "IT");
    platform::TextField* city = f.meteo->localita;
    const double field = city->field().width();
    // Well inside the field: never moves.
    f.fill("Rome", "IT");
    auto seen = shifts(f, city, 200);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 0);
    // Just inside it: still moves, by at most 19 - (F - W).
    QString name;
    double spare = 0;
    // Searches for a width that leaves between 0 and 19 units spare, since glyph widths depend on
    // the font. The clock stands still meanwhile, so the names tried on the way reach no frame.
    for (int n = 1; n < 60; ++n) {
        f.fill(QString(n, 'W'), "IT");
        spare = field - std::ceil(city->textWidth());
        if (spare > 0 && spare < 19) {
            name = QString(n, 'W');
            break;
        }
    }
    ASSERT_FALSE(name.isEmpty());
    // A cycle here has 40 - spare frames, fewer than 40, so 200 frames contain several whole
    // cycles and must include the peak.
    seen = shifts(f, city, 200);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 19 - spare);
}

// The mercury moves 4 units up, towards negative y, for each degree, with the input held between
// -20 and 60. So 59.5 gives -238 without rounding, and 75 stops at the -240 of 60.
TEST(Thermometer, MercuryFollowsTheTemperature) {
    HomeFixture f;
    Termometro t(f.root);
    const struct {
        double celsius, y;
    } cases[] = {{-30, 80},  {-20, 80},    {-19, 76},  {0, 0},
                 {25, -100}, {59.5, -238}, {60, -240}, {75, -240}};
    for (const auto& c : cases) {
        t.setTermo(c.celsius);
        EXPECT_EQ(t.mercurio->y(), c.y) << c.celsius;
    }
    // Relies on the last case having left the mercury at -240, where NaN must not move it.
    t.setTermo(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(t.mercurio->y(), -240);
}

// visiblePart is in the mercury's own coordinates, with 0 at the column top. The bore ends at y
// 100 in both cases: 80 + 20 at the bottom of the scale and -240 + 340 at the top.
TEST(Thermometer, ColumnShowsOnlyInsideTheBore) {
    HomeFixture f;
    Termometro t(f.root);
    t.setTermo(-20); // column top at 80: 20 units of it are in the bore
    EXPECT_EQ(t.mercurio->visiblePart(), QRectF(-7, 0, 14, 20));
    t.setTermo(60);
    EXPECT_EQ(t.mercurio->visiblePart(), QRectF(-7, 0, 14, 340));
}
