#include "home/HomeFixture.h"

#include "model/ReadReply.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/scene/SceneBounds.h"
#include "server/BtnSocMetShow.h"
#include "server/Lista.h"
#include "server/MeteoDB.h"
#include "server/SocialMeteo.h"
#include "widgets/UpdateData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A read reply with n readings whose places are "<tag> 1", "<tag> 2", ...
QString reply(int n, const QString& tag) {
    QJsonArray rows;
    // Counts from 1, so place, temperature and row number agree: row 21 reads "A 21" and 21
    // degrees. The temperature is a JSON number and the humidity a string, so both forms get
    // parsed.
    for (int i = 1; i <= n; ++i)
        rows.append(QJsonObject{{"conditions", "113"},
                                {"location", QStringLiteral("%1 %2").arg(tag).arg(i)},
                                {"temperature", i},
                                {"humidity", "60"},
                                {"ts", 1394010420 + i}});
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"param", QJsonObject{}}, {"righe", rows}}).toJson());
}

// The panel at its open y on the design canvas, as the home screen has it.
struct PanelFixture : HomeFixture {
    // The panel and list below are initialised before this body runs, so it can already open the
    // panel.
    PanelFixture() {
        record({"closeSocialMeteoEvent", "refreshDataDBEvent", "openSocialMeteoEvent"});
        panel->setOpenMode(true);
    }
    SocialMeteo* panel = new SocialMeteo(root);
    Lista* list = panel->lista;

    // Rows are counted from 1 here, as in the reply's places, while the list is indexed from 0.
    QString place(int row) const { return list->rows[row - 1]->location->text(); }
    void fill(const QString& json) {
        panel->populateData(ReadReply::parse(json));
        // One second outlasts both the filling of 30 rows, 250 ms, and the 300 ms slide back after
        // a refresh.
        clock.advance(1000);
    }
    // Presses at a stage point, moves by dy and lets go there.
    void drag(QPointF from, double dy) {
        stage.press(from);
        stage.move(from + QPointF(0, dy / 2));
        stage.move(from + QPointF(0, dy));
        stage.release(from + QPointF(0, dy));
    }
    // The list at rest: its top at stage y 535.
    void dragList(double dy) { drag(QPointF(240, 620), dy); }
    // 517 is 17 below the panel's open y of 500 and above the list, which starts at 535, so the
    // press takes the panel and not the rows.
    void dragPanel(double dy) { drag(QPointF(240, 517), dy); }
};

} // namespace

TEST(SocialList, RowsFillFiveAtATimeFiftyMillisecondsApart) {
    PanelFixture f;
    EXPECT_TRUE(f.panel->bgInit->visible());
    EXPECT_FALSE(f.panel->fadeOut->visible()); // the placeholder is not faded
    f.panel->populateData(ReadReply::parse(reply(30, "A")));
    EXPECT_FALSE(f.panel->bgInit->visible());
    EXPECT_TRUE(f.panel->fadeOut->visible());
    auto filled = [&] {
        int n = 0;
        for (MeteoDB* row : f.list->rows)
            n += row->location->text().isEmpty() ? 0 : 1;
        return n;
    };
    EXPECT_EQ(filled(), 5);
    f.clock.advance(49);
    EXPECT_EQ(filled(), 5);
    f.clock.advance(1);
    EXPECT_EQ(filled(), 10);
    f.clock.advance(200);
    EXPECT_EQ(filled(), 30);
    EXPECT_EQ(f.place(30), "A 30");
    EXPECT_EQ(f.list->rows[29]->num->text(), "30");
    EXPECT_EQ(f.list->hLista, 38 * 29);
}

TEST(SocialList, AShortReplyFillsWhatItHoldsAndABadOneChangesNothing) {
    PanelFixture f;
    // Nothing but placeholders before the first data, whatever arrives.
    f.fill("not json");
    f.fill("[1, 2, 3]");
    EXPECT_TRUE(f.panel->bgInit->visible());
    EXPECT_EQ(f.list->hLista, 500);
    EXPECT_TRUE(!f.list->rows[0] || !f.list->rows[0]->visible()); // no row shows

    f.fill(reply(30, "A"));
    f.fill(reply(2, "B"));
    EXPECT_EQ(f.place(1), "B 1");
    EXPECT_EQ(f.place(2), "B 2");
    EXPECT_EQ(f.place(3), "A 3");
    EXPECT_EQ(f.place(30), "A 30");

    f.fill("{\"righe\": [{\"location\": \"C 1\"}, 7, {\"location\": \"C 3\"}");
    EXPECT_EQ(f.place(1), "B 1"); // truncated JSON: the rows stay
    f.fill(R"({"righe": [{"location": "C 1"}, 7, {"location": "C 3", "temperature": true}]})");
    EXPECT_EQ(f.place(1), "C 1");
    EXPECT_EQ(f.place(2), "B 2"); // not a reading: that line keeps what it showed
    EXPECT_EQ(f.place(3), "C 3");
    EXPECT_EQ(f.list->rows[2]->temperature->text(), "--");
    EXPECT_EQ(f.place(4), "A 4");
}

TEST(SocialList, PullingPastTheThresholdRefreshes) {
    const struct {
        double pull;
        bool refreshes;
        double restsAt;
    } cases[] = {
        {77, true, Lista::yUpdate},   // released at 112
        {76, false, Lista::yDefault}, // at 111
        {1, false, Lista::yDefault},  // at 36
        {500, true, Lista::yUpdate},  // held at the bottom of the range, 242
        {-15, false, 20},             // scrolled: stays where it was let go
    };
    // The list rests at y 35, so a pull of 77 ends at 112 and refreshes while 76 ends at 111 and
    // does not. A pull of 500 would end at 535, but the range stops it at 242.
    for (const auto& c : cases) {
        PanelFixture f;
        f.fill(reply(30, "A"));
        f.dragList(c.pull);
        // What the pull reveals is laid out: the label fitted, the arrow leading it.
        const UpdateData* header = f.list->updata;
        EXPECT_FALSE(header->updateTheData->field().isEmpty()) << c.pull;
        EXPECT_LT(header->refreshEL->x(), header->updateTheData->x()) << c.pull;
        // The clock has not moved since the release, so the refresh is asked for as the finger
        // lifts and not after the slide.
        EXPECT_EQ(f.events.contains("refreshDataDBEvent"), c.refreshes) << c.pull;
        EXPECT_EQ(f.list->updata->updateNow, c.refreshes) << c.pull;
        f.clock.advance(300);
        EXPECT_EQ(f.list->y(), c.restsAt) << c.pull;
    }
}

TEST(SocialList, ARefreshIsHeldUntilTheReplyThenSlidesBackAndStops) {
    PanelFixture f;
    f.fill(reply(30, "A"));
    f.dragList(100);
    f.clock.advance(5000); // a read that never answers leaves it held and turning
    EXPECT_EQ(f.list->y(), Lista::yUpdate);
    EXPECT_TRUE(f.list->updata->updateNow);
    EXPECT_TRUE(f.list->updata->refreshEL->tweening(platform::Clip::Prop::Rotation));
    f.fill("not json"); // nor does a reply that is no JSON
    EXPECT_EQ(f.list->y(), Lista::yUpdate);
    EXPECT_TRUE(f.list->updata->updateNow);

    // Not done with fill(), whose full second would run past the 300 ms slide that is watched
    // here.
    f.panel->populateData(ReadReply::parse(reply(3, "B")));
    f.clock.advance(299);
    EXPECT_TRUE(f.list->updata->updateNow); // stopped only once the slide has ended
    f.clock.advance(1);
    EXPECT_EQ(f.list->y(), Lista::yDefault);
    EXPECT_FALSE(f.list->updata->updateNow);
    f.clock.advance(1000);
    EXPECT_FALSE(f.list->updata->refreshEL->tweening(platform::Clip::Prop::Rotation));
    EXPECT_EQ(f.list->updata->refreshEL->rotation(), 0);
}

TEST(SocialList, DragRangeFollowsTheContentAndTheBanner) {
    const struct {
        bool data, banner;
        double top, bottom;
    } cases[] = {
        // The last row's bottom 18 above the window's, which ends at the notch's top: 240,
        // or 76 higher with the banner.
        {false, false, 240 - 18 - 38 - 500, 242},
        {true, false, 240 - 18 - 38 - 38 * 29, 242},
        {true, true, 240 - 18 - 38 - 38 * 29 - 76, 167},
    };
    for (const auto& c : cases) {
        PanelFixture f;
        if (c.data)
            f.fill(reply(30, "A"));
        f.panel->updateRectangle(c.banner);
        EXPECT_EQ(f.list->dragRect().top(), c.top);
        EXPECT_EQ(f.list->dragRect().bottom(), c.bottom);
        f.dragList(-2000);
        EXPECT_EQ(f.list->y(), c.top);
        EXPECT_EQ(f.list->x(), Lista::listX);
        f.dragList(3000);
        EXPECT_EQ(f.list->y(), c.bottom);
    }
}

TEST(SocialList, TheLastRowCanBeScrolledClearOfTheMenuHandle) {
    for (bool banner : {false, true}) {
        SCOPED_TRACE(banner ? "with the banner" : "without");
        PanelFixture f;
        f.fill(reply(30, "A"));
        f.panel->updateRectangle(banner);
        f.dragList(-5000);
        const QRectF last = platform::sceneBounds(*f.list->rows.back());
        const QRectF notch = platform::sceneBounds(*f.panel->notch);
        const QRectF window = f.list->mapRectToScene(f.list->boundingRect());
        EXPECT_LE(last.bottom(), notch.top());
        // Above the window's fading edge, and still inside the window, not scrolled out of it.
        EXPECT_LE(last.bottom(), window.bottom() - Lista::fadeHeight);
        EXPECT_GE(last.top(), window.top());
    }
}

TEST(SocialList, RowsAreSeenOnlyThroughTheWindowAndTouchesGoToTheList) {
    PanelFixture f;
    f.fill(reply(30, "A"));
    // Down to the top of the notch, 60 above the screen's bottom.
    const QRectF window = f.list->mapRectToScene(f.list->boundingRect());
    EXPECT_EQ(window, QRectF(0, 535, 480, 205));
    f.dragList(-300);
    EXPECT_EQ(f.list->mapRectToScene(f.list->boundingRect()), window);
    // Rows scrolled up behind the grip and the clock take no touches there; beside the notch,
    // below the window, a touch still drags the list.
    EXPECT_EQ(f.root->hitTest(QPointF(240, 400)), nullptr);
    EXPECT_EQ(f.root->hitTest(QPointF(240, 700)), f.list);
    EXPECT_EQ(f.root->hitTest(QPointF(100, 780)), f.list);
    EXPECT_NE(f.root->hitTest(QPointF(240, 517)), f.list);
}

TEST(SocialList, LanguageAndUnitsReachTheRows) {
    PanelFixture f;
    f.fill(reply(30, "A"));
    const QDomElement italian = Model::instance()
                                    .localLangPack.documentElement()
                                    .firstChildElement("languages")
                                    .firstChildElement("it");
    ASSERT_FALSE(italian.isNull());
    f.list->setLang(italian);
    EXPECT_EQ(f.list->updata->updateTheData->text(), "Aggiorna i dati");
    Model::instance().units = "imperial";
    f.list->updateUnits();
    // Index 20 holds 21 degrees: 21 * 1.8 + 32 = 69.8, rounded to 70. Index 0 holds 1 degree,
    // 33.8, rounded to 34.
    EXPECT_EQ(f.list->rows[20]->temperature->text(), "70°");
    EXPECT_EQ(f.list->rows[0]->temperature->text(), "34°");
}

TEST(SocialPanel, ReleasedBelowTheThresholdItClosesElseItSpringsBack) {
    const struct {
        double openY, pull;
        bool closes;
        double restsAt;
    } cases[] = {
        {500, 51, true, 860},   // released at 551
        {500, 50, false, 500},  // at 550
        {500, 400, true, 860},  // dragging stops at 810
        {500, -80, false, 500}, // never above the open y
        {527, 51, true, 887},   // a tall screen keeps the same distances
        {527, 50, false, 527},
    };
    // All distances count from the open y: more than 50 below it closes, dragging stops at 310 and
    // closed is 360 below. For 527 that makes 577, 837 and 887.
    for (const auto& c : cases) {
        PanelFixture f;
        f.panel->setOpenY(c.openY);
        f.drag(QPointF(240, c.openY + 17), c.pull);
        EXPECT_LE(f.panel->y(), c.openY + 310);
        EXPECT_EQ(f.panel->closed, c.closes) << c.pull;
        EXPECT_EQ(f.events.contains("closeSocialMeteoEvent"), c.closes) << c.pull;
        f.clock.advance(249);
        // An upward pull leaves the panel where it already rests, so only the others are still on
        // their way after 249 ms.
        if (c.pull > 0) {
            EXPECT_NE(f.panel->y(), c.restsAt) << "a slide of 0.25 s";
        }
        f.clock.advance(1);
        EXPECT_EQ(f.panel->y(), c.restsAt) << c.pull;
    }
}

TEST(SocialPanel, OutOfSightItsListIsHiddenAndRowsFilledMeanwhileAreFittedAsItOpens) {
    const QString longName =
        "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch, United Kingdom";
    PanelFixture f;
    // The rows are made with the first reply that holds readings.
    const auto row = [&] { return f.list->rows[0]; };
    auto fitted = [&] {
        return row()->location->scaleX() < 1 && row()->location->text().endsWith(QChar(0x2026));
    };
    f.dragPanel(200);
    ASSERT_TRUE(f.panel->closed);
    EXPECT_TRUE(f.list->visible()) << "seen while it slides down";
    f.clock.advance(250);
    EXPECT_FALSE(f.list->visible());
    f.fill(reply(1, longName));
    f.panel->openSocialMeteoFnct();
    EXPECT_TRUE(f.list->visible());
    EXPECT_TRUE(fitted()) << row()->location->text().toStdString();

    // Jumped shut and open, as the start mode does.
    f.panel->setOpenMode(false);
    EXPECT_FALSE(f.list->visible());
    f.fill(reply(1, "Oslo"));
    f.fill(reply(1, longName));
    f.panel->setOpenMode(true);
    EXPECT_TRUE(fitted()) << row()->location->text().toStdString();
    // Open, a row is fitted as it fills.
    f.fill(reply(1, "Oslo"));
    EXPECT_EQ(row()->location->text(), "Oslo 1");
    EXPECT_EQ(row()->location->scaleX(), 1);
}

TEST(SocialPanel, HiddenUntilTheStartModeThenJumpsOrSlides) {
    // The plain home fixture is used because the panel fixture opens its panel at once, which
    // would hide the state before the start mode.
    HomeFixture h;
    auto* panel = new SocialMeteo(h.root);
    EXPECT_FALSE(panel->visible());
    panel->setOpenMode(false);
    EXPECT_TRUE(panel->visible());
    EXPECT_TRUE(panel->closed);
    EXPECT_EQ(panel->y(), 860);
    panel->openSocialMeteoFnct();
    EXPECT_FALSE(panel->closed);
    // Half of the 250 ms slide: the panel must be between its two places, while its flag already
    // says open.
    h.clock.advance(125);
    EXPECT_GT(panel->y(), 500);
    EXPECT_LT(panel->y(), 860);
    h.clock.advance(125);
    EXPECT_EQ(panel->y(), 500);
    panel->setOpenMode(true);
    EXPECT_EQ(panel->y(), 500);
    EXPECT_FALSE(panel->closed);
}

TEST(SocialButton, PressOpensThePanelAndSlidesAway) {
    HomeFixture h;
    h.record({"openSocialMeteoEvent"});
    auto* btn = new BtnSocMetShow(h.root);
    btn->setOpenY(800);
    btn->setOpenMode(false);
    EXPECT_EQ(btn->y(), 930);
    btn->showMe();
    EXPECT_TRUE(btn->isOpen());
    h.clock.advance(300);
    EXPECT_EQ(btn->y(), 800);

    h.tap(btn->toStage(btn->boundingRect().center()));
    EXPECT_EQ(h.events, QStringList({"openSocialMeteoEvent"}));
    EXPECT_EQ(h.vibrations(), std::vector<int>({20}));
    EXPECT_FALSE(btn->isOpen());
    EXPECT_EQ(btn->currentFrame(), 1);
    h.clock.advance(150);
    h.tap(btn->toStage(btn->boundingRect().center())); // already leaving: no second press
    EXPECT_EQ(h.events.size(), 1);
    h.clock.advance(150);
    EXPECT_EQ(btn->y(), 930);
}

TEST(SocialButton, OpenYMovesAShownButtonOnly) {
    HomeFixture h;
    auto* btn = new BtnSocMetShow(h.root);
    btn->setOpenMode(true);
    // The open y before any is set.
    EXPECT_EQ(btn->y(), 802);
    btn->setOpenY(724); // the permanent banner came on
    EXPECT_EQ(btn->y(), 724);
    btn->setOpenMode(false);
    btn->setOpenY(800);
    // The new open y is only remembered while the button is closed, and is used at the next
    // opening.
    EXPECT_EQ(btn->y(), 930);
    btn->setOpenMode(true);
    EXPECT_EQ(btn->y(), 800);
    btn->setOpenY(827); // a tall screen: closed is still out of sight
    btn->setOpenMode(false);
    // At least 947, more than the 930 from before, so the closed place has to move down with the
    // open one.
    EXPECT_GE(btn->y(), 827 + 120);
}
