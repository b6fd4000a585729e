/*
 * Covers the weekday dial, the date window and the header above a forecast day. All three are
 * given a day and redraw their words in the current language on setLang. The date window and the
 * header keep the month or day keys from their last update for that purpose, so a language change
 * needs no new data. The dial instead receives the language node as an argument.
 */
#include "HomeFixture.h"

#include "home/DayMC.h"
#include "home/DaySett.h"
#include "home/DaysDate.h"
#include "model/LangText.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "support/GlyphOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// Each weekday takes 360 / 7 degrees, about 51.43, with Sunday as 0 at the top, so Wednesday, day
// 3, stands at 154.29.
TEST(WeekdayDial, HandPointsAtTheDayUnrounded) {
    HomeFixture f;
    DaySett dial(f.root);
    const struct {
        int weekday;
        double angle;
    } cases[] = {{0, 0}, {1, 51.428571}, {3, 154.285714}, {6, 308.571428}};
    for (const auto& c : cases) {
        dial.updateDay(c.weekday);
        EXPECT_NEAR(dial.lancetta->rotation(), c.angle, 1e-5) << c.weekday;
    }
    // Values outside 0 to 6 must leave the hand where day 6 put it.
    for (int bad : {7, -1, 100})
        dial.updateDay(bad);
    EXPECT_NEAR(dial.lancetta->rotation(), 308.571428, 1e-5);
}

TEST(WeekdayDial, LabelsSitWhereTheHandPointsAndTakeTheLanguage) {
    HomeFixture f;
    DaySett dial(f.root);
    const platform::TextField* labels[] = {dial.sun, dial.mon, dial.tue, dial.wed,
                                           dial.thu, dial.fri, dial.sat};
    for (int k = 0; k < 7; ++k) {
        const QPointF p = labels[k]->pos();
        // With y growing downwards, swapping the usual arguments and negating y gives an angle
        // measured clockwise from the top, as the hand's rotation is. atan2 returns negative
        // values for the left half, hence the added 360.
        double angle = std::atan2(p.x(), -p.y()) * 180 / std::numbers::pi;
        if (angle < 0)
            angle += 360;
        EXPECT_NEAR(angle, k * 360.0 / 7, 1e-6) << k;
        EXPECT_NEAR(std::hypot(p.x(), p.y()), DaySett::labelRadius, 1e-9);
    }
    Model::instance().currLang = "it";
    dial.setLang(LangText::currentNode());
    EXPECT_EQ(dial.sun->text(), "Dom");
    EXPECT_EQ(dial.sat->text(), "Sab");
    dial.setLang(QDomElement()); // a node without the keys
    EXPECT_EQ(dial.mon->text(), "");
}

// The comparison uses the day number alone. The call with 5 and June right after 5 May is dropped
// whole, so the month key stays May too, and both change with day 6.
TEST(DateWindow, RedrawsOnlyWhenTheDayChanges) {
    HomeFixture f;
    DayMC date(f.root);
    date.setLang(); // nothing shown yet: nothing to redraw
    EXPECT_EQ(date.meseLbl->text(), "");
    date.updateDay(5, 4, "May");
    EXPECT_EQ(date.giornoLbl->text(), "5");
    EXPECT_EQ(date.meseLbl->text(), "May");
    date.updateDay(5, 5, "June");
    EXPECT_EQ(date.meseLbl->text(), "May");
    EXPECT_EQ(date.monthKey(), "May");
    date.updateDay(6, 5, "June");
    EXPECT_EQ(date.giornoLbl->text(), "6");
    EXPECT_EQ(date.meseLbl->text(), "June");
    Model::instance().currLang = "de";
    date.setLang();
    EXPECT_EQ(date.meseLbl->text(), "Juni");
    EXPECT_EQ(date.giorno(), 6);
}

// Columns are 560 units apart, so column -1 lies at -560 and column 2 at 1120. The header stays
// hidden until it gets data.
TEST(ForecastDayHeader, PlacedByColumnAndRedrawnInTheLanguage) {
    HomeFixture f;
    platform::Clip days(f.root, "days");
    DaysDate header(&days);
    EXPECT_EQ(header.parentClip(), &days);
    EXPECT_FALSE(header.visible());
    header.setLang(); // no data yet
    EXPECT_EQ(header.myWeekDate->text(), "");

    // The font tag opened in the second argument is closed in the fourth. The month is translated
    // on its own and put between them, so the pieces form valid markup only when joined in this
    // order.
    header.setDataDD("Wednesday", "<font size='27'>24</font> <font size='16'>", "December",
                     "</font> 2026", -1);
    EXPECT_EQ(header.pos(), QPointF(-560, 129));
    EXPECT_TRUE(header.visible());
    EXPECT_EQ(header.myWeekDate->text(), "Wednesday");
    EXPECT_EQ(header.myDate->text(), "24 December 2026");

    Model::instance().currLang = "it";
    header.setLang();
    EXPECT_EQ(header.myWeekDate->text(), QString::fromUtf8("Mercoledì"));
    EXPECT_EQ(header.myDate->text(), "24 dicembre 2026");
    header.hideThis();
    EXPECT_FALSE(header.visible());
    header.setDataDD("Friday", "1 ", "March", "", 2);
    EXPECT_EQ(header.x(), 1120);
    EXPECT_EQ(header.myDate->text(), "1 marzo");
}

// The stored string keeps the order day, month, year in both languages, so comparing text cannot
// show the reading direction. The drawn centres can: x falls from piece to piece in Arabic and
// rises in English.
TEST(ForecastDayHeader, AnArabicDateIsOneLineReadFromTheRight) {
    HomeFixture f;
    platform::Clip days(f.root, "days");
    DaysDate header(&days);
    Model::instance().currLang = "ar";
    header.setDataDD("Monday", "<font size='27'>4</font> <font size='16'>", "January",
                     "</font> 2027", 0);
    const QString month = QString::fromUtf8("يناير");
    ASSERT_EQ(header.myDate->text(), "4 " + month + " 2027");
    // Day, month and year from the right, as an Arabic reader reads them.
    const std::vector<double> x = pieceCentres(*header.myDate, {"4", month, "2027"});
    EXPECT_GT(x[0], x[1]);
    EXPECT_GT(x[1], x[2]);
    // The same line in English stays left to right.
    Model::instance().currLang = "en";
    header.setLang();
    const std::vector<double> en = pieceCentres(*header.myDate, {"4", "January", "2027"});
    EXPECT_LT(en[0], en[1]);
    EXPECT_LT(en[1], en[2]);
}
