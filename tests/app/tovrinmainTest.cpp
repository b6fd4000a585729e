#include "home/Clock.h"
#include "home/DayMC.h"
#include "home/DaySett.h"
#include "home/Meteo.h"
#include "home/OrologioBG.h"
#include "location/PopUpMessage.h"
#include "location/PopUpMeteo.h"
#include "pages/Menu.h"
#include "pages/Tutorial.h"
#include "platform/controls/TextField.h"
#include "server/BtnSocMetShow.h"
#include "server/Lista.h"
#include "server/SocialMeteo.h"
#include "support/AppFixture.h"
#include "support/Screens.h"
#include "weather/ForecastDaily.h"
#include "weather/WeatherPipeline.h"
#include "widgets/UpdateData.h"

#include <gtest/gtest.h>

TEST(ScreenFitting, ScaleAndMargins) {
    const struct {
        QSize screen;
        double scale, deltaW, deltaH;
    } cases[] = {
        {{480, 800}, 1, 0, 0},
        {{480, 854}, 1, 0, 27},
        {{540, 960}, 1.125, 0, 26.6667},
        {{540, 900}, 1.125, 0, 0},
        {{854, 480}, 1, 0, 27},
        {{600, 800}, 1, 60, 0},
        {{1080, 1920}, 2.25, 0, 26.6667},
    };
    for (const auto& c : cases) {
        AppFixture f(c.screen);
        EXPECT_NEAR(f.app->scale(), c.scale, 1e-4) << c.screen.width() << "x" << c.screen.height();
        EXPECT_NEAR(f.app->margins().width(), c.deltaW, 1e-4);
        EXPECT_NEAR(f.app->margins().height(), c.deltaH, 1e-4);
    }
}

TEST(ScreenFitting, EdgeElementsMoveIntoTheMargins) {
    AppFixture tall({480, 854});
    EXPECT_EQ(screens(tall.app).bg->y(), 218);
    EXPECT_EQ(screens(tall.app).myMenu->y(), 758);
    EXPECT_EQ(screens(tall.app).popUpMeteo->y(), 217);
    EXPECT_EQ(screens(tall.app).popUpMessage->y(), 217);
    EXPECT_EQ(screens(tall.app).tutorial->y(), -86);
    EXPECT_EQ(screens(tall.app).socialMeteo->openY, 527);
    EXPECT_EQ(screens(tall.app).pick1->y(), 827);
    AppFixture wide({600, 800});
    EXPECT_EQ(screens(wide.app).bg->y(), 245);
    EXPECT_EQ(screens(wide.app).myMenu->y(), 731);
    EXPECT_EQ(screens(wide.app).tutorial->y(), -59);
    EXPECT_EQ(screens(wide.app).pick0->x(), 540);
    EXPECT_EQ(wide.app->visibleArea(), QRectF(-60, 0, 600, 800));
}

// A window that the compositor resizes is fitted as a start at the new size would be; a turn
// to landscape is held in portrait, so it changes nothing.
TEST(ScreenFitting, AResizeFitsAsAStartAtThatSize) {
    const QSize sizes[] = {{360, 720}, {720, 1440}, {360, 592}, {600, 800}, {1080, 2340}};
    for (const QSize size : sizes) {
        AppFixture resized;
        ASSERT_TRUE(resized.app->fitTo(size)) << size.width() << "x" << size.height();
        AppFixture started(size);
        const Screens a = screens(resized.app);
        const Screens b = screens(started.app);
        EXPECT_EQ(resized.app->visibleArea(), started.app->visibleArea());
        EXPECT_DOUBLE_EQ(resized.app->scale(), started.app->scale());
        EXPECT_EQ(a.bg->y(), b.bg->y());
        EXPECT_EQ(a.myMenu->y(), b.myMenu->y());
        EXPECT_EQ(a.popUpMeteo->y(), b.popUpMeteo->y());
        EXPECT_EQ(a.tutorial->y(), b.tutorial->y());
        EXPECT_EQ(a.socialMeteo->openY, b.socialMeteo->openY);
        EXPECT_EQ(a.btnSocMedShow->openY, b.btnSocMedShow->openY);
        EXPECT_EQ(a.pick0->x(), b.pick0->x());
        EXPECT_EQ(a.pick1->y(), b.pick1->y());
        EXPECT_FALSE(resized.app->fitTo(size.transposed()));
        EXPECT_EQ(resized.app->visibleArea(), started.app->visibleArea());
    }
    AppFixture f;
    EXPECT_FALSE(f.app->fitTo(QSize(0, 0)));
    EXPECT_FALSE(f.app->fitTo(QSize(480, 800)));
    EXPECT_EQ(f.app->visibleArea(), QRectF(0, 0, 480, 800));
}

TEST(ScreenFitting, PersistentBannerLayout) {
    AppFixture f({480, 854});
    Model::instance().showEverADMob = true;
    f.app->updateAdEverElem();
    EXPECT_EQ(screens(f.app).btnSocMedShow->openY, 751);
    EXPECT_EQ(screens(f.app).bgBannerEver->y(), 827);
    EXPECT_TRUE(screens(f.app).bgBannerEver->visible());
    EXPECT_EQ(screens(f.app).myMenu->btnMenu->y(), -41);
    Model::instance().showEverADMob = false;
    f.app->updateAdEverElem();
    EXPECT_EQ(screens(f.app).btnSocMedShow->openY, 827);
    EXPECT_EQ(screens(f.app).bgBannerEver->y(), 2027);
    EXPECT_FALSE(screens(f.app).bgBannerEver->visible());
    EXPECT_EQ(screens(f.app).myMenu->btnMenu->y(), 35);
    // Where no ads SDK is supported the banner never comes, and no room is kept for it.
    Model::instance().showEverADMob = true;
    f.ads.supported = false;
    f.app->updateAdEverElem();
    EXPECT_FALSE(screens(f.app).bgBannerEver->visible());
    EXPECT_EQ(screens(f.app).btnSocMedShow->openY, 827);
    EXPECT_EQ(screens(f.app).myMenu->btnMenu->y(), 35);
}

TEST(StartUp, ClockFadesInOnceWhenFirstGivenTheTime) {
    AppFixture f;
    OrologioBG* bg = screens(f.app).bg;
    EXPECT_TRUE(bg->visible());
    EXPECT_TRUE(screens(f.app).tutorial->visible());
    EXPECT_EQ(bg->alpha(), 0); // the fade has been started, not yet stepped
    f.clock.advance(350);
    const double halfway = bg->alpha();
    EXPECT_GT(halfway, 0.9); // quintic: most of the way at half time
    EXPECT_LT(halfway, 1);
    f.clock.advance(400);
    EXPECT_EQ(bg->alpha(), 1);
    // Later ticks give the clock the time again; nothing fades any more.
    bg->setAlpha(0.5);
    f.clock.advance(3000);
    EXPECT_EQ(bg->alpha(), 0.5);
}

TEST(StartUp, ModelAndHandsFromTheFirstSteps) {
    AppFixture f({480, 800}, QDateTime(QDate(2026, 12, 23), QTime(10, 10, 30)));
    EXPECT_EQ(Model::instance().langDevice.isEmpty(), false);
    EXPECT_EQ(f.app->weather().serviceMeteo0.codeName, "serviceMeteo0");
    EXPECT_EQ(f.app->weather().serviceMeteo1.smName, "Open Weather Map");
    EXPECT_TRUE(
        f.app->weather().serviceMeteo1.urlPart2.startsWith("&mode=xml&units=metric&cnt=5&APPID="));
    EXPECT_TRUE(Model::instance().owmKeys.contains(
        f.app->weather().serviceMeteo1.urlPart2.section('=', -1)));
    Clock* clock = screens(f.app).bg->clock;
    EXPECT_DOUBLE_EQ(clock->lS->rotation(), 180);
    EXPECT_DOUBLE_EQ(clock->lM->rotation(), 63);
    EXPECT_DOUBLE_EQ(clock->lO->rotation(), 305.25);
    EXPECT_EQ(f.app->time().giornoSett, 3); // a Wednesday
    EXPECT_EQ(f.app->time().mese, 11);
}

// The maker server's address comes from the settings the app is given, for the language
// packs as for every other request.
TEST(StartUp, TheLanguagePackScriptIsOnTheGivenMakerServer) {
    AppFixture f({480, 800}, QDateTime(QDate(2026, 12, 23), QTime(10, 10, 30)),
                 "[services]\nmaker = http://maker.example:9\n");
    EXPECT_EQ(Model::instance().bvtLP, "http://maker.example:9/tovrinLab/bvt_4_lp.php");
}

TEST(ClockFace, HandAnglesAreNotReduced) {
    EXPECT_NEAR(Clock::hourAngle(23, 59, 59), 719.9916, 1e-4);
    EXPECT_NEAR(Clock::minuteAngle(59, 59), 359.9, 1e-9);
    EXPECT_EQ(Clock::secondAngle(59), 354);
    EXPECT_EQ(Clock::hourAngle(0, 0, 0), 0);
    AppFixture f;
    screens(f.app).bg->clock->setOra(23, 59, 59);
    EXPECT_NEAR(screens(f.app).bg->clock->lO->rotation(), 719.9916, 1e-4);
}

TEST(TimeTick, GivesEachSecondOnceAsItBegins) {
    AppFixture f({480, 800}, QDateTime(QDate(2026, 12, 23), QTime(23, 59, 58)));
    int given = 0;
    f.app->on("orologioVisibile", {&f, "count"}, [&](platform::Event&) { ++given; });
    f.clock.advance(10000);
    // The first reading matches no second shown before, so 23:59:58 is given once more.
    EXPECT_EQ(given, 11);
    EXPECT_EQ(f.app->time().ora, 0);
    EXPECT_EQ(f.app->time().giorno, 24);
}

// Started part-way through a second, the tick sleeps to the next one and hands it over at
// its first millisecond; a clock set back is followed at the next wake.
TEST(TimeTick, WakesOnTheWallClocksSecond) {
    AppFixture f({480, 800}, QDateTime(QDate(2026, 12, 23), QTime(10, 10, 30, 400)));
    Clock* face = screens(f.app).bg->clock;
    f.clock.advance(599);
    EXPECT_EQ(f.app->time().secondo, 30);
    EXPECT_DOUBLE_EQ(face->lS->rotation(), 180);
    f.clock.advance(1);
    EXPECT_EQ(f.app->time().secondo, 31);
    EXPECT_DOUBLE_EQ(face->lS->rotation(), 186);
    f.clock.setLocalTime(QDateTime(QDate(2026, 12, 23), QTime(9, 0, 5, 900)));
    f.clock.advance(1000); // the wake planned for 10:10:32 comes at 09:00:06.900
    EXPECT_EQ(f.app->time().ora, 9);
    EXPECT_EQ(f.app->time().secondo, 6);
    f.clock.advance(99);
    EXPECT_EQ(f.app->time().secondo, 6);
    f.clock.advance(1);
    EXPECT_EQ(f.app->time().secondo, 7);
    EXPECT_DOUBLE_EQ(face->lS->rotation(), 42);
}

// At rest nothing asks for frames: the home screen after its fade-in and the strip's reveal
// only wakes for the seconds.
TEST(TimeTick, NoFramesAtRest) {
    AppFixture f;
    EXPECT_TRUE(f.clock.framesWanted()); // the clock fades in, the fetch's indicator turns
    screens(f.app).bg->clock->meteoTool->updateMeteo("Milan, Italy", "IT", "801", "6", "67%");
    f.clock.advance(1000);
    EXPECT_FALSE(f.clock.framesWanted());
    screens(f.app).bg->clock->startAnim();
    f.clock.advance(100);
    EXPECT_TRUE(f.clock.framesWanted()); // the strip's elements fade in
    f.clock.advance(3000);
    EXPECT_FALSE(f.clock.framesWanted());
}

// What a read of the preferences shows: the city chooser's city, the menu button, the adapter
// and the social panel's start mode; the weather is asked for only when the read says so.
TEST(StartUp, PreferencesReadAreApplied) {
    const struct {
        const char* mode;
        const char* last;
        bool panelOpen;
    } cases[] = {
        {"show", "false", true},
        {"hide", "true", false},
        {"last", "true", true},
        {"last", "false", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.last);
        AppFixture f;
        f.clock.advance(100);
        Model& m = Model::instance();
        m.socialMeteoStartMode = c.mode;
        m.socialMeteoLast = c.last;
        m.miaLocalita = "Oslo";
        m.menuBtn = false;
        m.meteoService = "serviceMeteo0";
        const std::size_t before = f.http.sent.size();
        f.app->applyPreferences(false);
        EXPECT_EQ(f.http.sent.size(), before);
        EXPECT_EQ(screens(f.app).socialMeteo->closed, !c.panelOpen);
        EXPECT_EQ(screens(f.app).btnSocMedShow->isOpen(), !c.panelOpen);
        EXPECT_EQ(screens(f.app).popUpMeteo->miaLocalita, "Oslo");
        EXPECT_FALSE(screens(f.app).myMenu->btnMenu->visible());
        EXPECT_EQ(f.app->weather().currServiceMeteo(), &f.app->weather().serviceMeteo0);
        EXPECT_EQ(f.app->weather().prevServiceMeteo, &f.app->weather().serviceMeteo0);
        f.app->applyPreferences(true);
        EXPECT_TRUE(f.http.lastUrl().contains("/free/v1/weather.ashx?q=Oslo"))
            << f.http.lastUrl().toStdString();
    }
}

// A new language reaches every widget that shows texts.
TEST(StartUp, ALanguageReachesEveryWidget) {
    AppFixture f;
    f.clock.advance(100);
    auto text = [](platform::Clip* c) { return static_cast<platform::TextField*>(c)->text(); };
    f.app->langPacks().clickRadioLangBtnFnct("it");
    EXPECT_EQ(text(screens(f.app).myMenu->btnSettMenu->child("txt")), "Impostazioni");
    EXPECT_EQ(screens(f.app).bg->clock->dayTool->meseLbl->text(), "dicembre");
    EXPECT_EQ(screens(f.app).forecastDaily->timeLbl->text(), "ora");
    EXPECT_EQ(screens(f.app).socialMeteo->lista->updata->updateTheData->text(), "Aggiorna i dati");
    EXPECT_EQ(screens(f.app).bg->clock->settTool->sun->text(), "Dom");
}
