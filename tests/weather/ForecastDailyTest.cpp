/*
 * Tests the forecast page from request to pixels: the query it sends, the reading of the XML, the
 * shift to the city's hours, the placing of rows in day columns, and the opening, turning and
 * closing of the sheet. Most tests use a page alone on a stage; a few take the whole app. A load
 * has two steps in a fixed order: the forecast's answer makes the page ask for the time zone, and
 * that answer starts the placement. Replies come when the test gives them and time moves when it
 * advances the clock, so a state between two steps can be checked exactly.
 */
#include "home/HomeFixture.h"

#include "app/AppServices.h"
#include "home/DaysDate.h"
#include "model/LangText.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/scene/SceneBounds.h"
#include "support/AppFixture.h"
#include "support/FakeHttp.h"
#include "support/Screens.h"
#include "weather/CloseElement.h"
#include "weather/ForecastDaily.h"
#include "weather/HourlyFC.h"
#include "weather/WeatherPipeline.h"
#include "widgets/Condition.h"

#include <QUrlQuery>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// A Wednesday at midnight UTC. Tests add hours to choose how many slots fall on this first day.
const QDateTime dec23 = QDateTime(QDate(2026, 12, 23), QTime(0, 0), Qt::UTC);

// The values are strings, as they stand in the XML, so that a test can also give text that is no
// number, or nothing at all.
struct Slot {
    QString code = "803", name = "broken clouds";
    QString temperature = "12.7", humidity = "64", deg = "200", mps = "3.25";
};

// A forecast reply of n three-hour slots from `first` (UTC), every slot as `slot` says.
QByteArray forecastXml(const QDateTime& first, int n, const Slot& slot = {},
                       const QString& name = "Milan", const QString& country = "IT") {
    // Name and country are escaped, so markup in them reaches the page as text and does not add
    // elements to the reply.
    QString x = QStringLiteral("<weatherdata><location><name>%1</name><type/><country>%2</country>"
                               "<timezone/><location altitude=\"0\" latitude=\"45.46\" "
                               "longitude=\"9.19\" geobase=\"geonames\"/></location><forecast>")
                    .arg(name.toHtmlEscaped(), country.toHtmlEscaped());
    // The stamp carries no zone; the page has to take these times as UTC.
    const QString stamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
    for (int i = 0; i < n; ++i) {
        const QDateTime f = first.addSecs(3 * 3600 * i);
        // One arg() call with all the strings replaces the markers in a single pass, so a value
        // holding a percent sign is not taken for a marker. The lone % of the humidity unit has no
        // digit after it and stays as it is.
        x += QStringLiteral(
                 "<time from=\"%1\" to=\"%2\"><symbol number=\"%3\" name=\"%4\" var=\"04d\"/>"
                 "<windDirection deg=\"%5\" code=\"SSW\"/><windSpeed mps=\"%6\"/>"
                 "<temperature unit=\"celsius\" value=\"%7\"/><humidity value=\"%8\" "
                 "unit=\"%\"/></time>")
                 .arg(f.toString(stamp), f.addSecs(3 * 3600).toString(stamp), slot.code, slot.name,
                      slot.deg, slot.mps, slot.temperature, slot.humidity);
    }
    return (x + QStringLiteral("</forecast></weatherdata>")).toUtf8();
}

// Offsets are in seconds, with daylight saving apart from the raw offset: 19800 is five and a half
// hours.
QByteArray timeZone(int raw, int dst = 0, const char* status = "OK") {
    return QStringLiteral("<TimeZoneResponse><status>%1</status><raw_offset>%2.0000000</raw_offset>"
                          "<dst_offset>%3.0000000</dst_offset></TimeZoneResponse>")
        .arg(status)
        .arg(raw)
        .arg(dst)
        .toUtf8();
}

// The page alone on a stage at the design canvas, with a client the test answers.
struct Page : HomeFixture {
    // Runs after the members below are built, so the page exists here. The listed events are the
    // ones that tests find in t.events.
    Page() {
        Model::instance().owmKeys = {"key1"};
        Model::instance().dayFirstForecast = -1; // no part-day to the left unless a test says
        record({"renderingDataCameraEvent", "showAdMobEvent", "hideAdMobEvent",
                "controlChangeMeteoServiceEvent"});
        page->setLang(LangText::currentNode());
    }
    // Must stay declared before the page, whose initialiser takes it: members are built in the
    // order of declaration.
    FakeHttp http{clock};
    ForecastDaily* page = new ForecastDaily(root, http, "http://owm.test", "http://tz.test");

    // Loads a city and answers both requests; placement then runs to its end.
    void load(const QByteArray& forecast, const QByteArray& tz = timeZone(3600)) {
        // Each answerLast() meets the newest request: first the forecast, then the time-zone
        // question that the forecast's answer sent. The second after that is ample for 40 slots,
        // which need five batches 50 ms apart.
        page->getMeteo("Milan");
        http.answerLast(true, forecast);
        http.answerLast(true, tz);
        clock.advance(1000);
    }
    // The index is the slot's place in the reply, not its place in a day column. A slot with an
    // unreadable time keeps its index and its row stays hidden.
    HourlyFC* row(int i) const { return page->hourlyFcS[i]; }
    int visibleRows() const {
        return int(std::count_if(page->hourlyFcS.begin(), page->hourlyFcS.end(),
                                 [](HourlyFC* r) { return r && r->visible(); }));
    }
    // A move at the midpoint comes between press and release, and the clock stands still
    // throughout. A test that wants the end of the slide must advance it afterwards.
    void swipe(QPointF from, QPointF to) {
        stage.press(from);
        stage.move((from + to) / 2);
        stage.release(to);
    }
};

} // namespace

// The city holds a space, an ampersand and an equals sign. Unescaped, the last two would cut the
// query into further parameters.
TEST(ForecastPage, RequestsTheCityAsOneQueryValueWithAKeyOfTheList) {
    Page t;
    Model::instance().owmKeys = {"k1", "k2"};
    t.page->getMeteo(QStringLiteral("São Paulo & Co=1"));
    const QUrl url = t.http.sent.back().request.url;
    EXPECT_EQ(url.path(), "/data/2.5/forecast");
    EXPECT_EQ(QUrlQuery(url).queryItemValue("q", QUrl::FullyDecoded),
              QStringLiteral("São Paulo & Co=1"));
    const QString text = url.toString(QUrl::FullyEncoded);
    EXPECT_TRUE(text.startsWith(
        "http://owm.test/data/2.5/forecast?q=S%C3%A3o%20Paulo%20%26%20Co%3D1&mode=xml"))
        << text.toStdString();
    // Which key of the list is taken is left open, so either ending passes.
    EXPECT_TRUE(text.endsWith("&mode=xml&units=metric&APPID=k1") ||
                text.endsWith("&mode=xml&units=metric&APPID=k2"));

    // The reply's coordinates and the current time go to the time-zone service.
    t.http.answerLast(true, forecastXml(dec23.addSecs(6 * 3600), 8));
    const QUrl tz = t.http.sent.back().request.url;
    EXPECT_EQ(tz.path(), "/maps/api/timezone/xml");
    const QUrlQuery q(tz);
    EXPECT_EQ(q.queryItemValue("location"), "45.46,9.19");
    // The clock counts milliseconds and the service is asked in seconds.
    EXPECT_EQ(q.queryItemValue("timestamp"), QString::number(t.clock.epochMs() / 1000));
    EXPECT_EQ(q.queryItemValue("sensor"), "true");
    // The reply says IT; the title shows the country's name in place of its code.
    EXPECT_EQ(t.page->city->text(), "Milan, Italy");
}

TEST(ForecastPage, TheTitleIsFittedToItsWidthAsThePageOpensAndAtOnceWhenOpen) {
    Page t;
    const QString longName = "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch";
    t.load(forecastXml(dec23.addSecs(6 * 3600), 8, {}, longName, "GB"));
    platform::TextField* title = t.page->city;
    t.page->entra(0);
    // The width on screen: the field's own width times its scale.
    const double width = title->field().width() * title->scaleX();
    EXPECT_LT(title->scaleX(), 1);
    EXPECT_NEAR(width, title->textWidth() * title->scaleX(), 2);
    // Open: a short name comes back to full size as it arrives.
    t.load(forecastXml(dec23.addSecs(6 * 3600), 8, {}, "Rome", "IT"));
    // No time passes and the page is not entered again between the answer and these checks beyond
    // the load itself, so the fitting belongs to the load when the page is open.
    EXPECT_EQ(title->text(), "Rome, Italy");
    EXPECT_EQ(title->scaleX(), 1);
    t.load(forecastXml(dec23.addSecs(6 * 3600), 8, {}, longName, "GB"));
    EXPECT_NEAR(title->field().width() * title->scaleX(), width, 1e-9);
}

// The shift rounds down to a multiple of three, not towards zero: 5.5 gives 3, but -1 gives -3 and
// -5 gives -6. Slots last three hours, so such a shift keeps their edges on the same hours of the
// day.
TEST(ForecastPage, DisplayShiftIsAMultipleOfThreeNeverAboveTheOffset) {
    for (auto [o, s] :
         {std::pair{2.0, 0}, {3.0, 3}, {5.5, 3}, {9.0, 9}, {-1.0, -3}, {-5.0, -6}, {0.0, 0}})
        EXPECT_EQ(ForecastDaily::displayShift(o), s) << o;
}

// The slot starts at 6:00 UTC. Raw and daylight offsets are added before rounding: 3600 + 3600 is
// two hours, which rounds down to no shift. At -5 hours the shift is -6 and the slot reads 0:00. A
// status other than OK, or a reply that cannot be read, counts as no offset.
TEST(ForecastPage, SlotHoursFollowTheCitysTimeZone) {
    struct Case {
        QByteArray tz;
        const char *from, *to;
    };
    const Case cases[] = {
        {timeZone(7200), "6:00", "9:00"},       // +2: no shift
        {timeZone(3600, 3600), "6:00", "9:00"}, // +1 and daylight saving
        {timeZone(10800), "9:00", "12:00"},     // +3
        {timeZone(19800), "9:00", "12:00"},     // +5:30
        {timeZone(-18000), "0:00", "3:00"},     // -5: shift -6
        {timeZone(10800, 0, "ZERO_RESULTS"), "6:00", "9:00"},
        {"not a reply", "6:00", "9:00"},
    };
    for (const Case& c : cases) {
        Page t;
        t.load(forecastXml(dec23.addSecs(6 * 3600), 8), c.tz);
        EXPECT_EQ(t.row(0)->timeFrom->text(), c.from) << c.tz.toStdString();
        EXPECT_EQ(t.row(0)->timeTo->text(), c.to) << c.tz.toStdString();
    }
}

// The first slot is the only one on the 23rd. The other 39 fill four days of eight and leave seven
// for the sixth column.
TEST(ForecastPage, FortySlotsFromNineInTheEveningFillSixDayColumnsInBatchesOfEight) {
    Page t;
    t.page->getMeteo("Milan");
    t.http.answerLast(true, forecastXml(dec23.addSecs(21 * 3600), 40));
    t.http.answerLast(true, timeZone(0));
    // The first batch is placed as soon as the time zone is answered, without any advance of the
    // clock.
    EXPECT_EQ(t.visibleRows(), 8);
    t.clock.advance(49);
    EXPECT_EQ(t.visibleRows(), 8);
    // The 50th millisecond brings the second batch. Three more follow at the same pace, 150 ms in
    // all, within the 200 below.
    t.clock.advance(1);
    EXPECT_EQ(t.visibleRows(), 16);
    t.clock.advance(200);
    EXPECT_EQ(t.visibleRows(), 40);

    // Rows per column: 1, 8, 8, 8, 8, 7.
    std::map<int, int> perColumn;
    // Day columns are 560 wide, so the whole part of x / 560 is the column's number.
    for (HourlyFC* r : t.page->hourlyFcS)
        if (r->visible())
            ++perColumn[int(r->x() / 560)];
    EXPECT_EQ(perColumn, (std::map<int, int>{{0, 1}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 7}}));
    EXPECT_EQ(t.row(0)->timeFrom->text(), "21:00");
    // A slot that ends at midnight reads 24:00, while the next day's first slot starts at 0:00.
    EXPECT_EQ(t.row(0)->timeTo->text(), "24:00");
    EXPECT_EQ(t.row(1)->timeFrom->text(), "0:00");
    EXPECT_EQ(t.row(1)->pos(), QPointF(560, 193));
    // Rows are 66 high from y = 193. Row 8 is the eighth of its day, hence seven rows down.
    EXPECT_EQ(t.row(8)->pos(), QPointF(560, 193 + 66 * 7));
    // The shade alternates from row to row, and starts with the stronger one at the top of the
    // column.
    EXPECT_DOUBLE_EQ(t.row(1)->bg->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(t.row(2)->bg->alpha(), 0.15);

    // One header per day; an end piece after every day but the last.
    for (int c = 0; c < 6; ++c) {
        EXPECT_TRUE(t.page->daysDateS[c]->visible());
        EXPECT_EQ(t.page->daysDateS[c]->pos(), QPointF(560 * c, 129));
    }
    EXPECT_EQ(t.page->daysDateS[0]->myWeekDate->text(), "Wednesday");
    EXPECT_EQ(t.page->daysDateS[1]->myDate->text(), "24 December 2026");
    for (int e = 0; e < 5; ++e)
        EXPECT_TRUE(t.page->closeElementS[e]->visible());
    EXPECT_FALSE(t.page->closeElementS[5]->visible());
    EXPECT_EQ(t.page->closeElementS[0]->pos(), QPointF(0, 193 + 66));
    // The end piece goes on with the stripes: after a single row of 0.3 it takes the 0.15 that a
    // second row would have.
    EXPECT_DOUBLE_EQ(t.page->closeElementS[0]->bg->alpha(), 0.15);
    EXPECT_EQ(t.page->closeElementS[1]->pos(), QPointF(560, 193 + 66 * 8));
}

TEST(ForecastPage, APartDayBeforeTheStripsFirstDayGoesLeftOfPageZero) {
    Page t;
    // 15:00 UTC on Wednesday is 18:00 in the city; the strip begins on Thursday.
    Model::instance().dayFirstForecast = 4;
    // At +3 the slots from 18:00 and 21:00 are Wednesday's, in the column at -560. The third slot
    // is Thursday's first and opens page 0.
    t.load(forecastXml(dec23.addSecs(15 * 3600), 16), timeZone(10800));
    EXPECT_EQ(t.row(0)->timeFrom->text(), "18:00");
    EXPECT_EQ(t.row(0)->x(), -560);
    EXPECT_EQ(t.row(2)->pos(), QPointF(0, 193));
    EXPECT_EQ(t.page->daysDateS[1]->x(), 0);
    EXPECT_EQ(t.page->daysDateS[1]->myWeekDate->text(), "Thursday");

    // The weekday is taken with the true offset: at +2 the first slot is still Wednesday's
    // 17:00 and the strip beginning on Wednesday keeps it on page 0.
    Page u;
    // Has to come after the page is built, since the fixture's constructor sets this value back to
    // -1.
    Model::instance().dayFirstForecast = 3;
    u.load(forecastXml(dec23.addSecs(15 * 3600), 16), timeZone(7200));
    // The hours shown are shifted by 0 at +2, yet the day is found with the full two hours.
    EXPECT_EQ(u.row(0)->x(), 0);
}

// Halves round up, also below zero: 12.5 gives 13 and -2.5 gives -2. Fahrenheit is worked out from
// the unrounded value: 12.5 * 1.8 + 32 = 54.5, shown as 55. Wind keeps one decimal and drops a
// zero one: 3.25 m/s is about 7.27 miles an hour, shown as 7.3.
TEST(ForecastPage, RowTextsInBothUnitSystems) {
    struct Case {
        const char *temperature, *mps, *metricTemp, *metricWind, *imperialTemp, *imperialWind;
    };
    const Case cases[] = {
        {"12.5", "3.25", "13°", "3.3 m/s", "55°F", "7.3 mp/h"},
        {"-2.5", "10", "-2°", "10 m/s", "28°F", "22.4 mp/h"},
        {"0.2", "0", "0°", "0 m/s", "32°F", "0 mp/h"},
    };
    for (const Case& c : cases) {
        Page t;
        t.load(forecastXml(dec23.addSecs(6 * 3600), 1,
                           {.temperature = c.temperature, .humidity = "64", .mps = c.mps}));
        // Rows of a closed page are not laid out yet, and the humidity's place is checked below.
        t.page->entra(0);
        HourlyFC* r = t.row(0);
        EXPECT_EQ(r->temp->text(), c.metricTemp);
        EXPECT_EQ(r->windSpeed->text(), c.metricWind);
        EXPECT_EQ(r->humidity->text(), "64%");
        EXPECT_DOUBLE_EQ(r->humidity->x(), r->temp->x() + r->temp->textWidth() + 5);
        Model::instance().units = "imperial";
        // Setting the model's units does not redraw the rows; this call does, and it moves the
        // humidity to fit the new text's width.
        t.page->updateUnits();
        EXPECT_EQ(r->temp->text(), c.imperialTemp);
        EXPECT_EQ(r->windSpeed->text(), c.imperialWind);
        EXPECT_DOUBLE_EQ(r->humidity->x(), r->temp->x() + r->temp->textWidth() + 5);
    }
}

TEST(ForecastPage, RowsOfAClosedPageAreLaidOutWhenTheirDayShowsOrTheTreeIsMeasured) {
    // Laid out: the humidity stands after the temperature as wide as it is.
    const auto laidOut = [](const HourlyFC* r) {
        // An exact comparison is right here: the row's layout does the same sum from the same
        // values.
        return r->humidity->x() == r->temp->x() + r->temp->textWidth() + 5;
    };
    // The day must have at least one row, because the search result is used directly.
    const auto firstOfDay = [](const Page& t, int day) {
        return *std::find_if(t.page->hourlyFcS.begin(), t.page->hourlyFcS.end(),
                             [day](HourlyFC* r) { return r->x() == 560 * day; });
    };
    Page t;
    // At +1 the hours are not shifted, so 16 slots from 6:00 give six rows today, eight tomorrow
    // and two on the third day.
    t.load(forecastXml(dec23.addSecs(6 * 3600), 16));
    HourlyFC *today = firstOfDay(t, 0), *tomorrow = firstOfDay(t, 1);
    EXPECT_FALSE(laidOut(today));
    t.page->entra(0);
    EXPECT_TRUE(laidOut(today));
    // Opening at a day lays out that day and leaves the next one for later.
    EXPECT_FALSE(laidOut(tomorrow));
    EXPECT_EQ(t.page->daysDateS[0]->myDate->scaleX(), 1);
    t.swipe({400, 400}, {100, 400});
    // Checked before the clock moves: the next day is laid out as the turn begins, not when it
    // ends.
    EXPECT_TRUE(laidOut(tomorrow));
    // A refresh while the page is open lays out every row as it is filled.
    t.load(forecastXml(dec23.addSecs(6 * 3600), 16));
    EXPECT_TRUE(laidOut(firstOfDay(t, 2)));

    // Whatever reads the tree's bounds reads them laid out.
    Page u;
    u.load(forecastXml(dec23.addSecs(6 * 3600), 16));
    // Called for its effect on the layout alone; the bounds it returns are not needed.
    platform::sceneBounds(*u.page);
    EXPECT_TRUE(laidOut(firstOfDay(u, 1)));
}

// Twenty slots take three batches, so an event sent per batch or per row would be counted more
// than once.
TEST(ForecastPage, FirstSlotIsHandedToThePhotoOverlayOncePerLoad) {
    Page t;
    t.load(forecastXml(
        dec23.addSecs(6 * 3600), 20,
        {.code = "500", .name = "light rain", .temperature = "12.7", .humidity = "81"}));
    EXPECT_EQ(t.events.count("renderingDataCameraEvent"), 1);
    EXPECT_EQ(t.page->my_td_cond, "500");
    // The overlay gets the rounded number without the degree sign: 12.7 becomes 13.
    EXPECT_EQ(t.page->my_temp_c, "13");
    EXPECT_EQ(t.page->my_humidity, "81");
    EXPECT_EQ(t.page->my_condition_label, "light rain");
    EXPECT_EQ(t.row(0)->weatherCond->text(), "light rain");
    // The arrow takes the reply's degrees unchanged, here the helper's default of 200.
    EXPECT_EQ(t.row(0)->windarrow->rotation(), 200);
    EXPECT_EQ(t.row(0)->condition->currentLabel(), "p_c_rain");
}

TEST(ForecastPage, PagesTurnBySwipesWithinZeroToFour) {
    Page t;
    t.page->entra(-1);
    t.clock.advance(1000);
    EXPECT_EQ(t.page->y(), 0);
    EXPECT_EQ(t.events, QStringList{"showAdMobEvent"});

    // There is no page before the first, so the strip stays at 0.
    t.swipe({240, 400}, {400, 400}); // rightward on page 0
    t.clock.advance(600);
    EXPECT_EQ(t.page->currPage, 0);
    EXPECT_EQ(t.page->days->x(), 0);
    // Six swipes where four turns are possible: the last two must leave page 4 in place, at -4 *
    // 560 = -2240.
    for (int i = 0; i < 6; ++i) {
        t.swipe({400, 400}, {100, 400});
        t.clock.advance(600);
    }
    EXPECT_EQ(t.page->currPage, 4);
    EXPECT_EQ(t.page->days->x(), -2240);
    t.swipe({240, 200}, {240, 500}); // downward: nothing
    t.clock.advance(600);
    EXPECT_TRUE(t.page->isOpen());

    // Opening at a day while open only changes the page.
    t.page->entra(1);
    // No slide and no second ad event for a sheet that is open already.
    EXPECT_EQ(t.page->currPage, 1);
    EXPECT_EQ(t.page->days->x(), -560);
    t.clock.advance(1000);
    EXPECT_EQ(t.events, QStringList{"showAdMobEvent"});

    // The events go out as the closing starts. The page turns invisible only after the slide,
    // which is why that is checked after the clock has moved.
    t.swipe({240, 500}, {240, 200}); // upward closes
    EXPECT_EQ(t.events,
              (QStringList{"showAdMobEvent", "hideAdMobEvent", "controlChangeMeteoServiceEvent"}));
    t.clock.advance(1000);
    EXPECT_EQ(t.page->y(), ForecastDaily::Yout);
    EXPECT_FALSE(t.page->visible());

    // Entering at page 3 jumps there before the slide; tapping the logo closes.
    t.page->entra(3);
    // The strip stands at -3 * 560 before any time passes, so the sheet comes in with the right
    // day on it.
    EXPECT_EQ(t.page->days->x(), -1680);
    t.clock.advance(1000);
    t.tap(t.page->plemy_logo_icon->toStage({-66, 0}));
    EXPECT_FALSE(t.page->isOpen());
}

// setLang() translates conditions, weekdays and headings but leaves the wind text as drawn. The
// unit's new name appears when updateUnits() writes the rows again.
TEST(ForecastPage, LanguageChangeRetranslatesWhileWindUnitsWaitForTheNextDraw) {
    Page t;
    Model::instance().units = "imperial";
    t.load(forecastXml(dec23.addSecs(6 * 3600), 12));
    EXPECT_EQ(t.row(0)->weatherCond->text(), "broken clouds");
    EXPECT_EQ(t.row(0)->windSpeed->text(), "7.3 mp/h");
    Model::instance().currLang = "it";
    t.page->setLang(LangText::currentNode());
    EXPECT_EQ(t.row(0)->weatherCond->text(), "molto nuvoloso");
    // The last of twelve rows, from the second batch, to show that the translation reaches beyond
    // the first one.
    EXPECT_EQ(t.row(11)->weatherCond->text(), "molto nuvoloso");
    EXPECT_EQ(t.page->timeLbl->text(), "ora");
    EXPECT_EQ(t.page->windLbl->text(), "vento");
    EXPECT_EQ(t.page->daysDateS[0]->myWeekDate->text(), LangText::text("Wednesday"));
    EXPECT_EQ(t.row(0)->windSpeed->text(), "7.3 mp/h");
    t.page->updateUnits();
    EXPECT_EQ(t.row(0)->windSpeed->text(), "7.3 " + LangText::text("mph"));

    // A new load in the new language shows it from the start; an unknown name stays English.
    t.load(forecastXml(dec23.addSecs(6 * 3600), 2, {.name = "purple haze"}));
    // The code is still the default 803, whose usual name has an Italian text. The translation
    // therefore goes by the slot's name and not by its code.
    EXPECT_EQ(t.row(0)->weatherCond->text(), "purple haze");
}

TEST(ForecastPage, UnitsOnAnEmptyPageLeaveItEmpty) {
    Page t;
    Model::instance().units = "imperial";
    // Without a forecast there are no rows to rewrite, and the call must not bring any into sight.
    t.page->updateUnits();
    EXPECT_EQ(t.visibleRows(), 0);
}

TEST(ForecastPage, FailedOrUnreadableRepliesLeaveThePageEmpty) {
    Page t;
    t.load(forecastXml(dec23.addSecs(6 * 3600), 8, {}, "Rome, Lazio", "<b>XX</b>"));
    // The name is cut at its comma, and a country code without a known name is shown literally,
    // markup included.
    EXPECT_EQ(t.page->city->text(), "Rome, <b>XX</b>");
    const int sent = int(t.http.sent.size());

    // Another root, or a forecast nested too deep to read, is no forecast either.
    QByteArray deep = forecastXml(dec23.addSecs(6 * 3600), 8, {}, "Paris");
    deep.replace("<forecast>", "<forecast>" + QByteArray("<x>").repeated(100000) +
                                   QByteArray("</x>").repeated(100000));
    QByteArray otherRoot = forecastXml(dec23.addSecs(6 * 3600), 8, {}, "Paris");
    // The pattern matches the end of both the opening and the closing tag, so the reply stays well
    // formed and only its root differs.
    otherRoot.replace("weatherdata>", "html>");
    const QByteArray bodies[] = {"{\"cod\":\"404\"}", "<weatherdata/>",
                                 "<weatherdata><location><country>IT</country>"
                                 "</location></weatherdata>",
                                 deep, otherRoot};
    for (const QByteArray& body : bodies) {
        t.page->getMeteo("Rome");
        t.http.answerLast(true, body);
        t.clock.advance(500);
        // The rows of the earlier load go away with the new request, while the title keeps the
        // last city that could be read.
        EXPECT_EQ(t.visibleRows(), 0) << body.left(80).toStdString();
        EXPECT_EQ(t.page->city->text(), "Rome, <b>XX</b>");
    }
    // No time-zone question without a place.
    EXPECT_EQ(int(t.http.sent.size()), sent + int(std::size(bodies)));

    // A failed forecast, or a failed time-zone question, places nothing.
    t.page->getMeteo("Rome");
    // The first request to fail is the forecast itself; in the next load the forecast arrives and
    // the time-zone question fails.
    t.http.answerLast(false);
    t.page->getMeteo("Rome");
    t.http.answerLast(true, forecastXml(dec23, 8));
    t.http.answerLast(false);
    t.clock.advance(500);
    EXPECT_EQ(t.visibleRows(), 0);

    // Slots with broken values: hidden where the time cannot be read, dashes where numbers lack.
    QByteArray broken = forecastXml(dec23.addSecs(6 * 3600), 3, {.temperature = "warm", .mps = ""});
    // Only the second slot's start is changed. The same time also stands as the first slot's end,
    // but under another attribute.
    broken.replace("from=\"2026-12-23T09:00:00\"", "from=\"tomorrow\"");
    t.load(broken);
    EXPECT_TRUE(t.row(0)->visible());
    // The hidden slot does not end the reading: the third row is still placed.
    EXPECT_FALSE(t.row(1)->visible());
    EXPECT_TRUE(t.row(2)->visible());
    EXPECT_EQ(t.row(0)->temp->text(), "--");
    EXPECT_EQ(t.row(0)->windSpeed->text(), "-- m/s");
    // The overlay gets an empty string for a missing temperature, where the row shows dashes.
    EXPECT_EQ(t.page->my_temp_c, "");
}

// The reply is read in one pass: as in a tree, only the first child of each name counts, a
// name's text is all the text inside it, and a slot is a time directly in the forecast.
TEST(ForecastPage, AReplyIsReadAsItsTreeWouldBe) {
    const QByteArray body =
        "<weatherdata><location><name>Mi<![CDATA[l]]>a<b>n</b> &amp; co</name><name>Rome</name>"
        "<country>\n IT </country><location latitude=\"45.5\" longitude=\"9.2\"/>"
        "<location latitude=\"1\"/></location><location><name>Oslo</name></location>"
        "<forecast><x><time from=\"2026-12-23T00:00:00\" to=\"2026-12-23T03:00:00\"/></x>"
        "<time from=\"2026-12-23T03:00:00\" to=\"2026-12-23T06:00:00\">"
        "<symbol number=\" 500 \" name=\"light rain\"/><symbol number=\"800\"/>"
        "<extra><temperature value=\"30\"/></extra><temperature value=\"4.5\"/>"
        "<temperature value=\"9\"/><humidity value=\" 81 \"/></time>"
        "<time from=\"soon\" to=\"2026-12-23T09:00:00\"><windSpeed mps=\"2\"/></time>"
        "</forecast><forecast><time from=\"2026-12-24T00:00:00\" to=\"2026-12-24T03:00:00\"/>"
        "</forecast></weatherdata>";
    const auto f = ForecastDaily::readForecast(body);
    ASSERT_TRUE(f);
    // Plain text, CDATA, the text of a nested element and an entity join into one name; the second
    // name is passed over.
    EXPECT_EQ(f->name, "Milan & co");
    EXPECT_EQ(f->country, "IT");
    EXPECT_EQ(f->latitude, "45.5");
    EXPECT_EQ(f->longitude, "9.2");
    // The slot nested inside another element and the one in the second forecast do not count.
    ASSERT_EQ(f->times.size(), 2);
    const ForecastDaily::Slot& first = f->times[0];
    EXPECT_EQ(first.from, dec23.addSecs(3 * 3600));
    EXPECT_EQ(first.code, "500");
    EXPECT_EQ(first.name, "light rain");
    // The 30 lies a level too deep and the 9 comes second, so 4.5 is the value taken.
    EXPECT_EQ(first.temperature, 4.5);
    EXPECT_EQ(first.humidity, "81");
    // A missing direction reads as 0, but a missing speed is NaN, which keeps it apart from a calm
    // of 0 m/s.
    EXPECT_EQ(first.direction, 0);
    EXPECT_TRUE(std::isnan(first.speed));
    // A slot with an unreadable start stays in the list, with its other values read, and is marked
    // by dated() instead.
    EXPECT_FALSE(f->times[1].dated());
    EXPECT_EQ(f->times[1].speed, 2);

    // A place needs a name, in the forecast's own root.
    for (const char* none : {"<weatherdata><location/></weatherdata>",
                             "<other><location><name>Milan</name></location></other>",
                             "<weatherdata><x><location><name>Milan</name></location></x>"
                             "</weatherdata>",
                             "<weatherdata><location><name>Milan</name></location>"})
        EXPECT_FALSE(ForecastDaily::readForecast(none)) << none;
}

TEST(ForecastPage, ANewLoadAbandonsThePlacementUnderWay) {
    Page t;
    t.page->getMeteo("Milan");
    t.http.answerLast(true, forecastXml(dec23, 40));
    t.http.answerLast(true, timeZone(0));
    t.page->entra(-1);
    t.page->getMeteo("Oslo");
    // The old rows vanish with the request for the new city, before anything is answered.
    EXPECT_EQ(t.visibleRows(), 0);
    EXPECT_EQ(t.page->currPage, 0);
    // Far longer than the 50 ms between batches: a batch left over from the old city would show up
    // by now.
    t.clock.advance(1000);
    EXPECT_EQ(t.visibleRows(), 0);
}

TEST(ForecastPage, RefreshTurnsUntilTheForecastArrives) {
    Page t;
    t.load(forecastXml(dec23.addSecs(6 * 3600), 8));
    t.page->entra(2);
    t.clock.advance(1000);
    const int sent = int(t.http.sent.size());
    // The refresh asks again for the city already loaded and goes back to the first day.
    t.tap(t.page->updateBtn->toStage({0, 0}));
    EXPECT_TRUE(t.page->updateBtn->playing());
    EXPECT_EQ(int(t.http.sent.size()), sent + 1);
    EXPECT_EQ(QUrlQuery(t.http.sent.back().request.url).queryItemValue("q"), "Milan");
    EXPECT_EQ(t.page->currPage, 0);
    EXPECT_EQ(t.page->days->x(), 0);
    t.http.answerLast(false);
    t.clock.advance(500);
    // A failed request does not stop the button, and a second tap can still send a new one.
    EXPECT_TRUE(t.page->updateBtn->playing());
    t.tap(t.page->updateBtn->toStage({0, 0}));
    t.http.answerLast(true, forecastXml(dec23, 8));
    // The forecast's arrival is enough; the time-zone question is still open at this point.
    EXPECT_FALSE(t.page->updateBtn->playing());
    EXPECT_EQ(t.page->updateBtn->currentFrame(), 1);
}

TEST(ForecastPage, TheControllerFeedsThePage) {
    AppFixture f;
    Model::instance().miaLocalita = "Milan";
    // The controller takes the city from the model, and the page then sends the same two requests
    // as when it stands alone.
    f.app->weather().getForecastDailyNowFnct();
    ASSERT_EQ(f.http.sent.back().request.url.path(), "/data/2.5/forecast");
    EXPECT_EQ(QUrlQuery(f.http.sent.back().request.url).queryItemValue("q"), "Milan");
    f.http.answerLast(true, forecastXml(dec23.addSecs(6 * 3600), 8));
    f.http.answerLast(true, timeZone(3600));
    f.clock.advance(500);
    ForecastDaily* page = screens(f.app).forecastDaily;
    EXPECT_TRUE(page->hourlyFcS[0]->visible());
    EXPECT_EQ(page->my_temp_c, "13");

    Model::instance().units = "imperial";
    // The test does not call the page here: the event has to reach it through the controller. 12.7
    // degrees is 54.86 in Fahrenheit, shown as 55.
    f.app->dispatch("updateUnitsInterfaceEvent");
    EXPECT_EQ(page->hourlyFcS[0]->temp->text(), "55°F");
    EXPECT_FALSE(page->timeLbl->text().isEmpty());
}

TEST(ForecastPage, TheSheetSlidesInFilledAndNeverShowsBelowTheScreen) {
    // Opened while the rows are still being placed: they are all placed before the slide.
    Page t;
    t.page->getMeteo("Milan");
    t.http.answerLast(true, forecastXml(dec23.addSecs(21 * 3600), 40));
    t.http.answerLast(true, timeZone(0));
    ASSERT_EQ(t.visibleRows(), 8);
    t.page->entra(1);
    // Opening places the other 32 rows at once, without waiting for the clock.
    EXPECT_EQ(t.visibleRows(), 40);
    EXPECT_FALSE(t.page->placing());
    t.clock.advance(1000);
    EXPECT_EQ(t.visibleRows(), 40);

    // The sheet ends at the screen's bottom, and is wholly above its top before it slides in.
    for (QSize screen : {QSize(480, 800), QSize(1080, 2400)}) {
        SCOPED_TRACE(screen.height());
        AppFixture f(screen);
        f.clock.advance(100);
        ForecastDaily* page = screens(f.app).forecastDaily;
        const QRectF shown = f.app->visibleArea();
        page->entra();
        // Checked before the clock moves, at the slide's starting position. Both parts must clear
        // the top edge of the visible area, which differs between the two screens.
        for (const char* part : {"panel", "backdrop"})
            EXPECT_LE(platform::sceneBounds(*page->child(part)).bottom(), shown.top()) << part;
        f.clock.advance(1000);
        for (const char* part : {"panel", "backdrop"})
            EXPECT_NEAR(platform::sceneBounds(*page->child(part)).bottom(), shown.bottom(), 1)
                << part;
    }
}

// Slots from 21:00 give day 0 a single row and day 1 eight. The short day is the harder one, as
// its rows end far above the sheet's bottom edge.
TEST(ForecastPage, TheSheetsFirstFramesInSightHoldTheDaysRows) {
    // A day of one row and one of eight, on the design canvas and with a tall screen's margin.
    for (double margin : {0.0, 133.0}) {
        for (int day : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("margin %1, day %2").arg(margin).arg(day).toStdString());
            Page t;
            t.page->setMargin(margin);
            t.load(forecastXml(dec23.addSecs(21 * 3600), 40), timeZone(0));
            // The margin adds to the canvas above and below: with 133 the screen runs from -133 to
            // 933.
            const QRectF screen(0, -margin, 480, 800 + 2 * margin);
            const platform::Clip* sheet = t.page->child("panel");
            // Where the day's rows and the piece that closes them end, on the screen.
            auto rowsBottom = [&] {
                // Stays at this value when the day has no visible row, which then fails the
                // comparison with the screen's top.
                double bottom = -1e9;
                for (platform::Clip* c : t.page->days->children())
                    if (c->visible() &&
                        (qobject_cast<HourlyFC*>(c) || qobject_cast<CloseElement*>(c)) &&
                        c->x() == 560 * day)
                        bottom = std::max(bottom, platform::sceneBounds(*c).bottom());
                return bottom;
            };
            int framesSeen = 0;
            auto everyFrame = [&] {
                // Samples the slide every 10 ms for 700 ms, once while opening and once while
                // closing.
                for (int ms = 0; ms < 700; ms += 10) {
                    t.clock.advance(10);
                    const QRectF shown = platform::sceneBounds(*sheet).intersected(screen);
                    // More of the sheet than the edge under the last row: the rows are in sight.
                    if (shown.height() > 12) {
                        ++framesSeen;
                        EXPECT_GT(rowsBottom(), screen.top()) << ms << " ms";
                    }
                }
            };
            t.page->entra(day);
            everyFrame();
            EXPECT_NEAR(platform::sceneBounds(*sheet).bottom(), screen.bottom(), 1);
            t.page->esci();
            everyFrame();
            // Of the 140 samples, more than 20 must have shown the sheet; otherwise the check
            // inside the loop would pass without having run.
            EXPECT_GT(framesSeen, 20);
        }
    }
}
