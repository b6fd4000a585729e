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
        const double a = angleDeg * std::numbers::pi / 180;
        stage.press(from);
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
        h.stage.press({240, 300});
        h.stage.release({240, 219}); // 81 up
        EXPECT_FALSE(Model::instance().menuHideState);
    }
    // The exact limits are the swipe detector's; here, swipes in the gaps between the bands.
    for (double angle : {45.0, -45.0, 135.0, -135.0, 40.0, -140.0}) {
        Home h;
        h.swipe(angle, 200);
        h.settle();
        EXPECT_TRUE(Model::instance().menuHideState) << angle;
        EXPECT_FALSE(h.app->settingPage->isOpen()) << angle;
        EXPECT_FALSE(h.app->forecastDaily->isOpen()) << angle;
        EXPECT_FALSE(h.app->camera->isOpen()) << angle;
    }
}

TEST(HomeSwipe, EachBandOpensItsPage) {
    Home down;
    down.swipe(90, 150);
    EXPECT_TRUE(down.app->forecastDaily->isOpen());
    Home left;
    left.swipe(180, 150);
    EXPECT_TRUE(left.app->settingPage->isOpen());
}

TEST(HomeSwipe, PhotoPageOnlyAfterTheFirstReveal) {
    Home h;
    h.swipe(0, 150);
    EXPECT_FALSE(h.app->camera->isOpen());
    h.app->bg->dispatch("getBannerEvent");
    h.swipe(0, 150);
    EXPECT_TRUE(h.app->camera->isOpen());
}

TEST(HomeSwipe, UpwardSwipeOnTheClockIsNoTapThatWouldCloseTheMenu) {
    Home h;
    h.stage.press({240, 400});
    h.stage.release({240, 250}); // starts and ends on the clock
    EXPECT_FALSE(Model::instance().menuHideState);
    EXPECT_TRUE(h.app->myMenu->menuContent->tweening(platform::Clip::Prop::Y));
    h.settle();
    // A tap on the background once the menu has arrived closes it.
    h.stage.press({240, 300});
    h.stage.release({240, 300});
    EXPECT_TRUE(Model::instance().menuHideState);
}

TEST(DeviceKeys, BackWalksBackThroughWhatIsOpen) {
    Home h;
    EXPECT_FALSE(h.stage.keyDown(Key::Back)); // nothing open: the platform's default
    h.app->settingPage->entra();
    h.app->settingPage->meteoServiceSM->entra();
    h.settle();
    EXPECT_TRUE(h.stage.keyDown(Key::Back));
    EXPECT_FALSE(h.app->settingPage->meteoServiceSM->isOpen());
    EXPECT_TRUE(h.app->settingPage->isOpen());
    EXPECT_TRUE(h.stage.keyDown(Key::Back));
    EXPECT_FALSE(h.app->settingPage->isOpen());
    h.app->popUpMeteo->apriPopUp();
    EXPECT_TRUE(h.stage.keyDown(Key::Back));
    EXPECT_FALSE(h.app->popUpMeteo->isOpen);
}

TEST(DeviceKeys, BackIsNotConsumedWithOnlyTheForecastOpen) {
    Home h;
    h.app->forecastDaily->entra(-1);
    EXPECT_FALSE(h.stage.keyDown(Key::Back));
    EXPECT_TRUE(h.app->forecastDaily->isOpen());
}

TEST(DeviceKeys, MenuTogglesOnlyWithoutAFullPageOpen) {
    Home h;
    EXPECT_TRUE(h.stage.keyDown(Key::Menu));
    EXPECT_FALSE(Model::instance().menuHideState);
    EXPECT_TRUE(h.stage.keyDown(Key::Menu));
    EXPECT_TRUE(Model::instance().menuHideState);
    h.app->camera->access();
    EXPECT_FALSE(h.stage.keyDown(Key::Menu));
    EXPECT_TRUE(Model::instance().menuHideState);
}

TEST(Menu, CloseIsDroppedWhileSlidingButToggleReverses) {
    Home h;
    Menu* menu = h.app->myMenu;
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
    h.stage.press(menu->btnSettMenu->toStage({0, 29}));
    h.stage.release(menu->btnSettMenu->toStage({0, 29}));
    Q_UNUSED(entry);
    EXPECT_EQ(events,
              QStringList({"openMenuEvent", "closeMenuEvent", "openMenuEvent", "settEvent"}));
    EXPECT_TRUE(h.app->settingPage->isOpen());
    EXPECT_FALSE(Model::instance().menuHideState);
}

TEST(MessageTimer, GpsTimeoutShowsTheTextAndClosesTwoSecondsLater) {
    Home h;
    h.app->dispatch("gpsTimeOut");
    h.app->popUpMessage->apriPopUp();
    h.clock.advance(1999);
    EXPECT_TRUE(h.app->popUpMessage->active);
    h.clock.advance(1);
    EXPECT_FALSE(h.app->popUpMessage->active);
    EXPECT_FALSE(h.app->toTimer.running());
}

TEST(TimeTick, DateIndicatorsChangeOnceAtTheFirstTickOfANewDay) {
    AppFixture f({480, 800}, QDateTime(QDate(2026, 12, 23), QTime(23, 59, 58)));
    auto* day = f.app->bg->clock->dayTool;
    EXPECT_EQ(day->giornoLbl->text(), "23");
    int changes = 0;
    QString last = day->giornoLbl->text();
    for (int i = 0; i < 600; ++i) { // ten seconds, frame by frame
        f.clock.advance(1000 / 60 + 1);
        if (day->giornoLbl->text() != last) {
            ++changes;
            last = day->giornoLbl->text();
        }
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last, "24");
    EXPECT_NEAR(f.app->bg->clock->settTool->lancetta->rotation(), 4 * 360.0 / 7, 1e-9); // Thursday
}
