/*
 * Drives the home screen through presses, releases and device keys on the stage, and checks which
 * pages, menu and pop-ups are open afterwards. Home is the common start: the whole app, one
 * virtual second in. Animations advance only with the clock, so a test that does not call settle
 * acts while things are still moving, in places on purpose. The menu is read through the Model's
 * menuHideState, which is true while it is closed. The last two tests start seconds before
 * midnight to follow the change of date.
 */
#include "home/Clock.h"
#include "home/DayMC.h"
#include "home/DaySett.h"
#include "home/OrologioBG.h"
#include "location/PopUpMessage.h"
#include "location/PopUpMeteo.h"
#include "pages/InfoPage.h"
#include "pages/Menu.h"
#include "pages/MeteoServiceSM.h"
#include "pages/SettingPage.h"
#include "pages/SocialMeteoModeSM.h"
#include "photo/Camera.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "support/AppFixture.h"
#include "support/Screens.h"
#include "weather/ForecastDaily.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using platform::Key;

namespace {

struct Home : AppFixture {
    Home() { clock.advance(1000); } // past the fade-in
    // A swipe on the clock background from its centre.
    void swipe(double angleDeg, double length, QPointF from = {240, 300}) {
        // Stage y grows downwards, so 90 degrees is a downward swipe, 180 one to the left and 0
        // one to the right. For example, swipe(90, 150) presses at (240, 300) and releases at
        // (240, 450).
        const double a = angleDeg * std::numbers::pi / 180;
        stage.press(from);
        // No move is sent in between, so the two end points alone must be enough to recognise a
        // swipe.
        stage.release(from + QPointF(std::cos(a), std::sin(a)) * length);
    }
    void settle() { clock.advance(1000); }
};

} // namespace

TEST(HomeSwipe, DistanceMustExceedEightyAndBandsAreStrict) {
    {
        Home h;
        h.stage.press({240, 300});
        h.stage.release({240, 220}); // exactly 80 up
        h.settle();
        EXPECT_TRUE(Model::instance().menuHideState);
        // The first swipe left the menu closed, so this one starts from the same state and one
        // pixel more makes the difference.
        h.stage.press({240, 300});
        h.stage.release({240, 219}); // 81 up
        EXPECT_FALSE(Model::instance().menuHideState);
    }
    // The exact limits are the swipe detector's; here, swipes in the gaps between the bands.
    for (double angle : {45.0, -45.0, 135.0, -135.0, 40.0, -140.0}) {
        Home h;
        // A length of 200 is well above the limit of 80, so only the angle can keep a page from
        // opening.
        h.swipe(angle, 200);
        h.settle();
        EXPECT_TRUE(Model::instance().menuHideState) << angle;
        EXPECT_FALSE(screens(h.app).settingPage->isOpen()) << angle;
        EXPECT_FALSE(screens(h.app).forecastDaily->isOpen()) << angle;
        EXPECT_FALSE(screens(h.app).camera->isOpen()) << angle;
    }
}

TEST(HomeSwipe, EachBandOpensItsPage) {
    Home down;
    down.swipe(90, 150);
    EXPECT_TRUE(screens(down.app).forecastDaily->isOpen());
    // A second app, so that the forecast opened above cannot be in the way of this swipe.
    Home left;
    left.swipe(180, 150);
    EXPECT_TRUE(screens(left.app).settingPage->isOpen());
}

TEST(HomeSwipe, PhotoPageOnlyAfterTheFirstReveal) {
    Home h;
    h.swipe(0, 150);
    EXPECT_FALSE(screens(h.app).camera->isOpen());
    // This event counts as the first reveal: the same swipe to the right that did nothing before
    // it opens the photo page after it.
    screens(h.app).bg->dispatch("getBannerEvent");
    h.swipe(0, 150);
    EXPECT_TRUE(screens(h.app).camera->isOpen());
}

TEST(HomeSwipe, UpwardSwipeOnTheClockIsNoTapThatWouldCloseTheMenu) {
    Home h;
    h.stage.press({240, 400});
    h.stage.release({240, 250}); // starts and ends on the clock
    EXPECT_FALSE(Model::instance().menuHideState);
    // menuHideState changes as soon as the slide begins. The running tween shows that the menu is
    // still on its way.
    EXPECT_TRUE(screens(h.app).myMenu->menuContent->tweening(platform::Clip::Prop::Y));
    h.settle();
    // A tap on the background once the menu has arrived closes it.
    h.stage.press({240, 300});
    h.stage.release({240, 300});
    EXPECT_TRUE(Model::instance().menuHideState);
}

TEST(DeviceKeys, BackWalksBackThroughWhatIsOpen) {
    Home h;
    EXPECT_FALSE(h.stage.keyDown(Key::Back)); // nothing open: the platform's default
    screens(h.app).settingPage->entra();
    screens(h.app).settingPage->meteoServiceSM->entra();
    h.settle();
    // Each press closes one layer, the innermost first: the sub-page goes while the settings page
    // that holds it stays open.
    EXPECT_TRUE(h.stage.keyDown(Key::Back));
    EXPECT_FALSE(screens(h.app).settingPage->meteoServiceSM->isOpen());
    EXPECT_TRUE(screens(h.app).settingPage->isOpen());
    EXPECT_TRUE(h.stage.keyDown(Key::Back));
    EXPECT_FALSE(screens(h.app).settingPage->isOpen());
    screens(h.app).popUpMeteo->apriPopUp();
    EXPECT_TRUE(h.stage.keyDown(Key::Back));
    EXPECT_FALSE(screens(h.app).popUpMeteo->isOpen());
}

TEST(DeviceKeys, BackIsNotConsumedWithOnlyTheForecastOpen) {
    Home h;
    screens(h.app).forecastDaily->entra(-1);
    // The key is left to the platform although a page is in view, and that page stays as it was.
    EXPECT_FALSE(h.stage.keyDown(Key::Back));
    EXPECT_TRUE(screens(h.app).forecastDaily->isOpen());
}

TEST(DeviceKeys, MenuTogglesOnlyWithoutAFullPageOpen) {
    Home h;
    EXPECT_TRUE(h.stage.keyDown(Key::Menu));
    EXPECT_FALSE(Model::instance().menuHideState);
    EXPECT_TRUE(h.stage.keyDown(Key::Menu));
    EXPECT_TRUE(Model::instance().menuHideState);
    screens(h.app).camera->access();
    // With the photo page open the key is neither consumed nor able to change the menu's state.
    EXPECT_FALSE(h.stage.keyDown(Key::Menu));
    EXPECT_TRUE(Model::instance().menuHideState);
}

TEST(Menu, CloseIsDroppedWhileSlidingButToggleReverses) {
    Home h;
    Menu* menu = screens(h.app).myMenu;
    QStringList events;
    for (const char* n : {"openMenuEvent", "closeMenuEvent", "settEvent"})
        h.app->on(n, {&events, n}, [&events, n](platform::Event&) { events << n; });
    menu->openMenu();
    menu->closeMenu(); // still sliding up: dropped
    EXPECT_FALSE(Model::instance().menuHideState);
    menu->openCloseMenu(); // reverses at once
    EXPECT_TRUE(Model::instance().menuHideState);
    h.settle();
    menu->openMenu();
    // An entry tapped while the menu is sliding: its event, but the menu stays open.
    const QPointF entry = menu->btnSettMenu->toStage({0, 29});
    h.clock.advance(100);
    // The menu has been sliding for 100 milliseconds, so the button's place on the stage is worked
    // out at the moment of the press.
    h.stage.press(menu->btnSettMenu->toStage({0, 29}));
    h.stage.release(menu->btnSettMenu->toStage({0, 29}));
    Q_UNUSED(entry);
    // The dropped closeMenu leaves no event, so the one closeMenuEvent here comes from
    // openCloseMenu. None follows settEvent either, since the menu cannot be closed while it
    // slides.
    EXPECT_EQ(events,
              QStringList({"openMenuEvent", "closeMenuEvent", "openMenuEvent", "settEvent"}));
    EXPECT_TRUE(screens(h.app).settingPage->isOpen());
    EXPECT_FALSE(Model::instance().menuHideState);
}

TEST(MessageTimer, GpsTimeoutShowsTheTextAndClosesTwoSecondsLater) {
    Home h;
    h.app->dispatch("gpsTimeOut");
    screens(h.app).popUpMessage->apriPopUp();
    // No virtual time passes between the event and the opening, so the two seconds count from
    // both. At 1999 milliseconds the message must still be up, and the next one completes the
    // 2000.
    h.clock.advance(1999);
    EXPECT_TRUE(screens(h.app).popUpMessage->active);
    h.clock.advance(1);
    EXPECT_FALSE(screens(h.app).popUpMessage->active);
    EXPECT_FALSE(h.app->messageClosing());
}

TEST(TimeTick, DateIndicatorsChangeOnceAtTheFirstTickOfANewDay) {
    AppFixture f({480, 800}, QDateTime(QDate(2026, 12, 23), QTime(23, 59, 58)));
    auto* day = screens(f.app).bg->clock->dayTool;
    EXPECT_EQ(day->giornoLbl->text(), "23");
    int changes = 0;
    QString last = day->giornoLbl->text();
    for (int i = 0; i < 600; ++i) { // ten seconds, frame by frame
        // Integer division makes this 16 + 1 = 17 milliseconds a step, so 600 steps cover 10.2
        // seconds and run well past midnight from a start at 23:59:58.
        f.clock.advance(1000 / 60 + 1);
        if (day->giornoLbl->text() != last) {
            ++changes;
            last = day->giornoLbl->text();
        }
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last, "24");
    // The pointer turns a seventh of a circle per weekday, with Sunday at 0. Thursday is 4, which
    // gives about 205.7 degrees.
    EXPECT_NEAR(screens(f.app).bg->clock->settTool->lancetta->rotation(), 4 * 360.0 / 7,
                1e-9); // Thursday
}

// The tick reads the time every second, but the date indicators are given a day only when it
// is a new one: once at the start and once at midnight.
TEST(TimeTick, DateIndicatorsAreUpdatedOnlyOnANewDay) {
    AppFixture f({480, 800}, QDateTime(QDate(2026, 12, 23), QTime(23, 59, 55)));
    Clock* face = screens(f.app).bg->clock;
    // The counters are connected once the app is built, so the update made at the start is not
    // among them.
    int window = 0, dial = 0;
    QObject::connect(face->dayTool, &DayMC::updated, [&] { ++window; });
    QObject::connect(face->settTool, &DaySett::updated, [&] { ++dial; });
    // From 23:59:55 this reaches 23:59:59: several ticks, but still the old day.
    f.clock.advance(4000);
    EXPECT_EQ(window, 0);
    EXPECT_EQ(dial, 0);
    f.clock.advance(6000); // across midnight and on into the new day
    EXPECT_EQ(window, 1);
    EXPECT_EQ(dial, 1);
    EXPECT_NEAR(screens(f.app).bg->clock->settTool->lancetta->rotation(), 4 * 360.0 / 7,
                1e-9); // Thursday
}
