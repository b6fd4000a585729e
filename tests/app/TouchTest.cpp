/*
 * Sends real Qt touch events to the view's viewport and checks what the app makes of taps, swipes,
 * drags, second fingers and cancelled touches. A case prepares the app, describes its touches as a
 * list of steps in design units, and checks the outcome; play turns the steps into events and
 * keeps track of which fingers are down. Steps are built only after the preparation, because many
 * of them start from the place of a control on a page that must already be open. Whatever the
 * case, the stage must have no touch left at the end.
 */
#include "pages/Menu.h"
#include "pages/OptionsSettings.h"
#include "pages/SettingPage.h"
#include "pages/SocialMeteoModeSM.h"
#include "photo/Camera.h"
#include "photo/PhotoButton.h"
#include "platform/scene/SceneBounds.h"
#include "platform/scene/StageView.h"
#include "server/Lista.h"
#include "server/SocialMeteo.h"
#include "support/AppFixture.h"
#include "support/Screens.h"
#include "weather/ForecastDaily.h"
#include "widgets/UpdateData.h"

#include <QApplication>
#include <QImage>
#include <QPointingDevice>
#include <QTest>
#include <QTouchEvent>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

// The whole app in its real view, touched as a phone's touch screen touches it.
struct Touch : AppFixture {
    // The view is given the app's visible area before it is shown, so that onScreen maps design
    // points with the same fit as the events will meet.
    Touch() {
        clock.advance(1000); // past the clock's fade-in
        view.setVisibleArea(app->visibleArea());
        view.show();
    }
    // The result is in whole viewport pixels, so a design point may be rounded on its way into an
    // event.
    QPoint onScreen(QPointF design) const { return view.mapFromScene(design); }
    static QPointingDevice* screen() {
        // Created at the first call and shared by every case, so the sequence events and the
        // hand-made cancel come from the same device.
        static QPointingDevice* device =
            QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        return device;
    }
    QPointF centre(platform::Clip* c) const { return platform::sceneBounds(*c).center(); }

    // Built after the AppFixture base that holds the stage, and destroyed before it, so the view
    // does not outlive what it shows.
    platform::StageView view{stage, QSize(480, 800)};
};

// One step of a touch: a finger goes down, moves or lifts, or the system cancels the touch.
struct Step {
    enum Kind { Down, Move, Up, Cancel } kind;
    // A cancel concerns the whole touch, so play ignores finger and at for that kind.
    int finger = 0;
    QPointF at; // design units
};

// As a touch screen reports them: every event holds every finger that is down.
void play(Touch& f, const std::vector<Step>& steps) {
    // The false turns off automatic sending: points gather in the sequence until commit, which
    // lets several fingers share one event.
    auto touch = QTest::touchEvent(f.view.viewport(), Touch::screen(), false);
    std::set<int> down;
    for (const Step& s : steps) {
        if (s.kind == Step::Cancel) {
            // The cancel is built by hand and sent past the sequence. sendEvent returns only after
            // delivery, so an event on the stack will do. Clearing the set keeps later steps from
            // reporting cancelled fingers as still resting.
            QTouchEvent cancel(QEvent::TouchCancel, Touch::screen());
            QApplication::sendEvent(f.view.viewport(), &cancel);
            down.clear();
            continue;
        }
        // Fingers that did not change must still be listed. While finger 1 moves and finger 0
        // rests, the event holds 0 as stationary and 1 as moved.
        for (int other : down)
            if (other != s.finger)
                touch.stationary(other);
        const QPoint p = f.onScreen(s.at);
        if (s.kind == Step::Down) {
            touch.press(s.finger, p);
            down.insert(s.finger);
        } else if (s.kind == Step::Move) {
            touch.move(s.finger, p);
        } else {
            touch.release(s.finger, p);
            // Erased only after the release is recorded, so the finger is in this event as lifted
            // and in none of the later ones.
            down.erase(s.finger);
        }
        touch.commit();
    }
}

// The move is split at the midpoint: from (300, 500) to (300, 440) the finger is reported at y
// 470, then 440, and lifts at 440.
std::vector<Step> stroke(QPointF from, QPointF to, int finger = 0) {
    return {{Step::Down, finger, from},
            {Step::Move, finger, (from + to) / 2},
            {Step::Move, finger, to},
            {Step::Up, finger, to}};
}

// The fold over the comma operator appends the parts from left to right, so the steps play in the
// order of the arguments.
template <class... Parts> std::vector<Step> join(Parts... parts) {
    std::vector<Step> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

// Builds a reply with the rows "P 1" to "P 12", whose times run from 1394010421 to 1394010432, one
// second apart.
QString twelveReadings() {
    QString rows;
    for (int i = 1; i <= 12; ++i)
        rows += QString(R"({"conditions":"113","location":"P %1","temperature":"5",)"
                        R"("humidity":"60","ts":%2},)")
                    .arg(i)
                    .arg(1394010420 + i);
    // Each row ends in a comma; the last one has to go, or the array would not be valid JSON.
    rows.chop(1);
    return QString(R"({"param":{},"righe":[%1]})").arg(rows);
}

void openSettings(Touch& f) {
    screens(f.app).settingPage->entra();
    f.clock.advance(1000);
}

// The panel is opened before the reply is read, and the second after it lets both settle, so that
// a pull starts on a filled list.
void openPanelWithReadings(Touch& f) {
    screens(f.app).socialMeteo->setOpenMode(true);
    f.readReply(twelveReadings());
    f.clock.advance(1000);
}

} // namespace

TEST(Touch, EveryGestureWorksFromATouchScreen) {
    // A design point that the swipes start from, not the fixture's clock of the same name.
    const QPointF clock(240, 300);
    struct Case {
        const char* what;
        std::function<void(Touch&)> setUp;
        std::function<std::vector<Step>(Touch&)> touches;
        std::function<void(Touch&)> check;
    };
    const Case cases[] = {
        {"a tap on the menu's grip opens the menu", [](Touch&) {},
         [](Touch& f) {
             const QPointF grip = f.centre(screens(f.app).myMenu->btnMenu);
             return std::vector<Step>{{Step::Down, 0, grip}, {Step::Up, 0, grip}};
         },
         [](Touch&) { EXPECT_FALSE(Model::instance().menuHideState); }},
        {"a left swipe on the clock opens the settings", [](Touch&) {},
         [&](Touch&) { return stroke(clock, clock - QPointF(200, 0)); },
         [](Touch& f) { EXPECT_TRUE(screens(f.app).settingPage->isOpen()); }},
        {"a second finger that comes and goes leaves the first finger's swipe whole", [](Touch&) {},
         [&](Touch&) {
             // Finger 0 goes down and rests while finger 1 makes its whole stroke of 340
             // downwards; only then does finger 0 move 200 to the left. The touch must still count
             // as finger 0's left swipe.
             return join(std::vector<Step>{{Step::Down, 0, clock}}, stroke({60, 60}, {60, 400}, 1),
                         std::vector<Step>{{Step::Move, 0, clock - QPointF(200, 0)},
                                           {Step::Up, 0, clock - QPointF(200, 0)}});
         },
         [](Touch& f) {
             EXPECT_TRUE(screens(f.app).settingPage->isOpen());
             EXPECT_FALSE(
                 screens(f.app).forecastDaily->isOpen()); // the second finger's downward stroke
         }},
        {"a second finger still down when the first lifts starts nothing", [](Touch&) {},
         [&](Touch&) {
             // Finger 0 lifts where it went down, so it makes no swipe itself. Finger 1 then
             // travels 340 down, far enough to be taken for a stroke if it were allowed to take
             // over.
             return std::vector<Step>{{Step::Down, 0, clock},
                                      {Step::Down, 1, {60, 60}},
                                      {Step::Up, 0, clock},
                                      {Step::Move, 1, {60, 400}},
                                      {Step::Up, 1, {60, 400}}};
         },
         [](Touch& f) {
             EXPECT_FALSE(screens(f.app).forecastDaily->isOpen());
             EXPECT_FALSE(f.stage.touching());
         }},
        {"a cancelled swipe opens nothing", [](Touch&) {},
         [&](Touch&) {
             return std::vector<Step>{{Step::Down, 0, clock},
                                      {Step::Move, 0, clock - QPointF(200, 0)},
                                      {Step::Cancel, 0, {}}};
         },
         [](Touch& f) {
             EXPECT_FALSE(screens(f.app).settingPage->isOpen());
             EXPECT_FALSE(f.stage.touching());
         }},
        {"the social panel's grip dragged down closes it",
         [](Touch& f) { screens(f.app).socialMeteo->setOpenMode(true); },
         [](Touch&) {
             return stroke({240, 517}, {240, 640});
         },
         [](Touch& f) { EXPECT_TRUE(screens(f.app).socialMeteo->closed); }},
        {"a cancelled drag of the social panel leaves it open",
         [](Touch& f) { screens(f.app).socialMeteo->setOpenMode(true); },
         [](Touch&) {
             // This drag of 183 is longer than the 123 that closes the panel in the case before,
             // so only the cancel can account for its staying open.
             return std::vector<Step>{
                 {Step::Down, 0, {240, 517}}, {Step::Move, 0, {240, 700}}, {Step::Cancel, 0, {}}};
         },
         [](Touch& f) {
             EXPECT_FALSE(screens(f.app).socialMeteo->closed);
             // The flag is read at once, but the panel needs time to travel back to its open
             // position.
             f.clock.advance(1000);
             EXPECT_EQ(screens(f.app).socialMeteo->y(), 500);
         }},
        {"the social list pulled down refreshes", openPanelWithReadings,
         [](Touch&) {
             return stroke({240, 620}, {240, 720});
         },
         [](Touch& f) { EXPECT_TRUE(screens(f.app).socialMeteo->lista->updata->updateNow); }},
        {"a cancelled pull does not refresh", openPanelWithReadings,
         [](Touch&) {
             return std::vector<Step>{
                 {Step::Down, 0, {240, 620}}, {Step::Move, 0, {240, 720}}, {Step::Cancel, 0, {}}};
         },
         [](Touch& f) {
             EXPECT_FALSE(screens(f.app).socialMeteo->lista->updata->updateNow);
             EXPECT_EQ(screens(f.app).socialMeteo->lista->y(), Lista::yDefault);
         }},
        {"the options panel scrolls under a drag and no row acts", openSettings,
         [](Touch&) {
             return stroke({300, 500}, {300, 440});
         },
         [](Touch& f) {
             EXPECT_LT(screens(f.app).settingPage->optionsSettings->y(), OptionsSettings::homeY);
             EXPECT_TRUE(Model::instance().vibraMode);
             EXPECT_TRUE(screens(f.app).settingPage->isOpen());
         }},
        {"a tap on an options row still acts", openSettings,
         [](Touch& f) {
             const QPointF row =
                 f.centre(screens(f.app).settingPage->optionsSettings->vibrateOnTouchBtn);
             // A drift of 3 units between press and lift must still pass for a tap.
             return std::vector<Step>{{Step::Down, 0, row},
                                      {Step::Move, 0, row + QPointF(0, 3)},
                                      {Step::Up, 0, row + QPointF(0, 3)}};
         },
         [](Touch&) { EXPECT_FALSE(Model::instance().vibraMode); }},
        {"a cancelled tap on an options row does nothing", openSettings,
         [](Touch& f) {
             const QPointF row =
                 f.centre(screens(f.app).settingPage->optionsSettings->vibrateOnTouchBtn);
             return std::vector<Step>{{Step::Down, 0, row}, {Step::Cancel, 0, {}}};
         },
         [](Touch&) { EXPECT_TRUE(Model::instance().vibraMode); }},
        {"the photo is picked by a tap and framed by a drag",
         [](Touch& f) {
             screens(f.app).camera->access();
             f.clock.advance(700);
             QImage landscape(QSize(480, 360), QImage::Format_RGB32);
             landscape.fill(Qt::darkGreen);
             const QString path = f.dir.filePath("landscape.png");
             landscape.save(path);
             // The answer is queued before the tap that asks for it, so the picker has a file to
             // return at once.
             f.photo.answers.answer(platform::DeviceAnswers::Kind::Picker, path);
         },
         [](Touch& f) {
             const QPointF select = f.centre(screens(f.app).camera->selectPhotoBtn);
             std::vector<Step> steps{{Step::Down, 0, select}, {Step::Up, 0, select}};
             return steps;
         },
         [](Touch& f) {
             f.clock.flush(); // the picked file is decoded away from the page, then framed
             // The framing drag is measured from this position, so a photo placed elsewhere ends
             // the case here.
             ASSERT_EQ(screens(f.app).camera->photo->pos(), QPointF(-120, 0));
             const QPointF from = f.centre(screens(f.app).camera->cont);
             play(f, stroke(from, from + QPointF(40, 0)));
             // The picture moves 1.5 times as far as the finger: -120 + 40 * 1.5 = -60. The
             // tolerance of 1 leaves room for touch points rounded to whole pixels.
             EXPECT_NEAR(screens(f.app).camera->photo->x(), -60,
                         1); // 40 on the screen, 60 of the picture
             EXPECT_EQ(screens(f.app).camera->photo->y(), 0);
             EXPECT_TRUE(screens(f.app).camera->isOpen());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Touch f;
        c.setUp(f);
        // touches runs after setUp, as it asks for the centres of controls on the page just
        // opened.
        play(f, c.touches(f));
        c.check(f);
        EXPECT_FALSE(f.stage.touching());
    }
}
