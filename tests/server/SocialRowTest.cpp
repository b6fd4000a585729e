/*
 * Fills single rows with posted readings and checks what they show: drop scales, temperature,
 * time, place, picture and mercury. The fixture holds one even and one odd row, and its fill
 * helper hands strings straight to populateData, so no server reply or list takes part. Units and
 * weather service come from the shared Model, which the tests change. A row that is already filled
 * is brought up to date through updateUnits, while a new fill picks up the units in use.
 */
#include "home/HomeFixture.h"

#include "platform/controls/TextField.h"
#include "server/MeteoDB.h"
#include "widgets/ClippedPicture.h"
#include "widgets/Condition.h"
#include "widgets/Termometro.h"

#include <gtest/gtest.h>

namespace {

struct RowFixture : HomeFixture {
    MeteoDB* even = new MeteoDB(root, 2);
    MeteoDB* odd = new MeteoDB(root, 3);
    void fill(MeteoDB* row, const QString& temp, const QString& humid = "40",
              const QString& place = "Milan, Italy", const QString& code = "113") {
        row->populateData(code, place, temp, humid, "1394010420", row->index);
    }
};

} // namespace

// Each drop stands for half of the range: the first is humidity / 50, the second (humidity - 50) /
// 50, both held between 0 and 1. So 75 gives 1 and 25 / 50 = 0.5, and 49.5 gives 0.99 and 0. The
// text is not clamped: 140 fills both drops and still reads "140%".
TEST(SocialRow, HumidityFillsTheTwoDrops) {
    const struct {
        const char* humidity;
        double first, second;
        const char* text;
    } cases[] = {
        {"50", 1, 0, "50%"},   {"75", 1, 0.5, "75%"}, {"20", 0.4, 0, "20%"},
        {"0", 0, 0, "0%"},     {"100", 1, 1, "100%"}, {"49.5", 0.99, 0, "49.5%"},
        {"140", 1, 1, "140%"}, {"-5", 0, 0, "-5%"},   {"damp", 0, 0, "--"},
    };
    for (const auto& c : cases) {
        RowFixture f;
        f.fill(f.even, "21", c.humidity);
        EXPECT_DOUBLE_EQ(f.even->goccia0->scaleX(), c.first) << c.humidity;
        EXPECT_DOUBLE_EQ(f.even->goccia0->scaleY(), c.first) << c.humidity;
        EXPECT_DOUBLE_EQ(f.even->goccia1->scaleX(), c.second) << c.humidity;
        // An empty drop is scaled to 0 rather than hidden, so both stay visible even for "0" and
        // "damp".
        EXPECT_TRUE(f.even->goccia0->visible() && f.even->goccia1->visible());
        EXPECT_EQ(f.even->humidity->text(), c.text);
    }
}

// Metric keeps the posted decimals, while imperial is rounded to a whole degree: -2.5 × 9 / 5 + 32
// = 27.5, shown as 28. Spaces around the number are dropped, "-0" loses its sign, and text that is
// not a number shows as "--".
TEST(SocialRow, TemperatureFollowsTheUnitsAndAMissingOneStaysMissing) {
    const struct {
        const char* posted;
        const char* metric;
        const char* imperial;
    } cases[] = {
        {"21", "21°", "70°"}, {"--", "--", "--"},  {"-2.5", "-2.5°", "28°"},
        {"0", "0°", "32°"},   {"-0", "0°", "32°"}, {" 36.5 ", "36.5°", "98°"},
        {"warm", "--", "--"}, {"", "--", "--"},
    };
    for (const auto& c : cases) {
        RowFixture f;
        f.fill(f.even, c.posted);
        EXPECT_EQ(f.even->temperature->text(), c.metric) << c.posted;
        Model::instance().units = "imperial";
        f.even->updateUnits();
        EXPECT_EQ(f.even->temperature->text(), c.imperial) << c.posted;
        // A row filled while imperial is in use converts at once, and back again.
        f.fill(f.odd, c.posted);
        EXPECT_EQ(f.odd->temperature->text(), c.imperial) << c.posted;
        Model::instance().units = "metric";
        f.odd->updateUnits();
        EXPECT_EQ(f.odd->temperature->text(), c.metric) << c.posted;
    }
}

// Day and month have no leading zero, but the time does. Fractions of a second are cut off.
// "1e300" is a valid number too large for a date, so it gives an empty text just as "yesterday"
// does.
TEST(SocialRow, TimeOfTheReadingIsWrittenInUtc) {
    const struct {
        const char* ts;
        const char* text;
    } cases[] = {
        {"1394010420", "5 - 3 - 2014 @ 09:07:00 GMT"},
        {"1700000000", "14 - 11 - 2023 @ 22:13:20 GMT"},
        {"0", "1 - 1 - 1970 @ 00:00:00 GMT"},
        {"1394010420.9", "5 - 3 - 2014 @ 09:07:00 GMT"},
        {"yesterday", ""},
        {"1e300", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeteoDB::gmtText(c.ts), c.text) << c.ts;
}

TEST(SocialRow, FillingShowsTheReadingAsPostedInListMode) {
    RowFixture f;
    EXPECT_FALSE(f.even->visible());
    EXPECT_FALSE(f.even->termo->visible());
    EXPECT_TRUE(f.even->bgEven->visible());
    EXPECT_FALSE(f.even->bgOdd->visible());
    EXPECT_TRUE(f.odd->bgOdd->visible());
    EXPECT_FALSE(f.odd->bgEven->visible());

    // The service in use is Open Weather Map, where 200 means another picture.
    Model::instance().meteoService = "serviceMeteo1";
    f.fill(f.even, "21", "40", "<b>Bad</b> & Co\nTown", "200");
    EXPECT_TRUE(f.even->visible());
    EXPECT_TRUE(f.even->termo->visible());
    EXPECT_EQ(f.even->condition->currentLabel(), "change_storm");
    // Markup in a place is shown literally, and a line break becomes a space.
    EXPECT_EQ(f.even->location->text(), "<b>Bad</b> & Co Town");
    EXPECT_EQ(f.even->num->text(), "2");
    EXPECT_EQ(f.even->dateGMT->text(), "5 - 3 - 2014 @ 09:07:00 GMT");
    EXPECT_EQ(f.even->termo->mercurio->y(), Termometro::columnY(21));
    EXPECT_EQ(f.even->temp_c, "21");

    // Refilled with a reading that has no picture and no temperature: nothing of the last one
    // stays behind.
    f.fill(f.even, "--", "40", "Oslo", "951");
    EXPECT_EQ(f.even->condition->currentFrame(), 1);
    EXPECT_EQ(f.even->termo->mercurio->y(), Termometro::columnY(Termometro::tempMin));
}

TEST(SocialRow, ALongPlaceShrinksALittleThenIsCutShort) {
    RowFixture f;
    f.fill(f.even, "8", "40", "Tokyo, Japan");
    EXPECT_EQ(f.even->location->scaleX(), 1);
    // Read while the scale is 1, as checked just above, so the field's width is the column's own
    // width.
    const double column = f.even->location->field().width();
    const QString longName =
        "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch, United Kingdom";
    f.fill(f.even, "8", "40", longName);
    platform::TextField* place = f.even->location;
    EXPECT_GE(place->scaleX(), 0.8);
    EXPECT_TRUE(place->text().endsWith(QChar(0x2026))) << place->text().toStdString();
    // Without its final ellipsis, the text must be an unaltered beginning of the full name.
    EXPECT_TRUE(longName.startsWith(place->text().chopped(1)));
    EXPECT_LE(place->textWidth() * place->scaleX(), column + 0.5);
    // The field widens as its scale drops: at 0.8 it would be column / 0.8 = 1.25 columns wide, so
    // on screen it still spans exactly one column.
    EXPECT_NEAR(place->field().width() * place->scaleX(), column, 1e-9);
    // A short one afterwards is back at full size.
    f.fill(f.even, "8", "40", "Oslo");
    EXPECT_EQ(place->scaleX(), 1);
    EXPECT_EQ(place->text(), "Oslo");
}
