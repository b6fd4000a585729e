#include "ads/AdMobExample.h"
#include "home/Clock.h"
#include "model/Model.h"
#include "platform/scene/SceneBounds.h"
#include "platform/scene/Stage.h"
#include "support/AppFixture.h"
#include "support/RecordingAdsSdk.h"
#include "support/Screens.h"
#include "weather/ForecastDaily.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A fresh model with ad units of the test's, before the placement starts.
struct FreshModel {
    // Discarding first keeps switches and counts of an earlier test out. As a base class this runs
    // before the members of Placement, so the ad units are in the model when AdMobExample is
    // constructed.
    FreshModel() {
        Model::discardInstance();
        Model& m = Model::instance();
        m.adPubs = {"banner-unit", "second-unit"};
        m.adInterst = "interstitial-unit";
    }
    ~FreshModel() { Model::discardInstance(); }
};

// Members are built in the order declared, and each needs those above it: the stage takes the
// clock, the root clip the stage, and the placement both the root and the SDK.
struct Placement : FreshModel {
    // The switches as the maker server sets them.
    void allow(bool home, bool firstLevel, bool popUp) {
        Model& m = Model::instance();
        m.showEverADMob = home;
        m.showADMob = firstLevel;
        m.showCityADMob = popUp;
    }
    // What the SDK was asked since the last look, as one line.
    QString take() {
        // Emptying the list makes each look cover only what happened since the one before.
        const QString c = sdk.calls.join(" | ");
        sdk.calls.clear();
        return c;
    }

    platform::VirtualClock clock;
    platform::Stage stage{clock};
    platform::Clip* root = new platform::Clip(stage, "root");
    RecordingAdsSdk sdk;
    AdMobExample* ads = new AdMobExample(root, sdk);
};

} // namespace

// The banner is started and positioned before it is hidden, so a later page only has to place and
// show it.
TEST(AdPlacement, StartsWithAnInvisibleBannerOfTheBannerUnit) {
    Placement p;
    EXPECT_TRUE(p.ads->inizializzato);
    EXPECT_EQ(p.ads->currPage, "NONE");
    EXPECT_FALSE(p.ads->admobBg->visible());
    EXPECT_EQ(p.take(), "start banner-unit | banner bottom 0 0 | invisible");
}

// Each row: the switches, the page that arrives, and what the SDK is asked.
TEST(AdPlacement, PagesAndSwitches) {
    // The banner part of a row depends on the page's own switch, while the interstitial preload at
    // the end appears in all of them, even when no banner is allowed.
    const struct {
        const char* what;
        bool home, firstLevel, popUp;
        const char* page;
        const char* calls;
        bool visible;
    } cases[] = {
        {"home with the permanent banner", true, false, false, "HOME",
         "banner bottom 0 0 | visible | unit interstitial-unit | load", true},
        {"home without it", false, true, true, "HOME", "invisible | unit interstitial-unit | load",
         false},
        {"first-level page", false, true, false, "FIRST_LEVEL",
         "banner bottom 0 0 | visible | unit interstitial-unit | load", true},
        {"first-level page, banners off", false, false, true, "FIRST_LEVEL",
         "invisible | unit interstitial-unit | load", false},
        // Not allowed here, but the permanent banner is not hidden for it.
        {"first-level page, banners off, permanent on", true, false, true, "FIRST_LEVEL",
         "unit interstitial-unit | load", false},
        {"city chooser", false, false, true, "POPUP",
         "banner top 0 580 | visible | unit interstitial-unit | load", true},
        {"city chooser, banner off", false, true, false, "POPUP",
         "invisible | unit interstitial-unit | load", false},
        {"no page", false, true, true, "NONE", "invisible | unit interstitial-unit | load", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Placement p;
        p.allow(c.home, c.firstLevel, c.popUp);
        // Drops the start-up calls, so the comparison covers showADmob alone.
        p.take();
        p.ads->showADmob(c.page);
        EXPECT_EQ(p.take(), c.calls);
        EXPECT_EQ(p.ads->currVis, c.visible);
        EXPECT_EQ(p.ads->currPage, c.page);
        EXPECT_TRUE(p.ads->interstIsInit);
    }
}

// Banner and interstitial share one current unit in the SDK. The preload leaves the interstitial's
// unit set, so a hidden banner needs its own unit back before it is placed and shown, and the
// preload then changes the unit again.
TEST(AdPlacement, ABannerTakesItsUnitBackFromTheInterstitialAndIsNotShownTwice) {
    Placement p;
    p.allow(false, true, false);
    p.ads->showADmob("FIRST_LEVEL");
    p.take();
    // Already visible: only the preload, which finds its unit in place.
    p.ads->showADmob("FIRST_LEVEL");
    EXPECT_EQ(p.take(), "load");
    p.ads->hideADmob(false);
    EXPECT_EQ(p.ads->currPage, "HOME");
    p.ads->showADmob("FIRST_LEVEL");
    // The leading "invisible" comes from hideADmob above, as nothing was taken in between.
    EXPECT_EQ(p.take(), "invisible | unit banner-unit | banner bottom 0 0 | visible | "
                        "unit interstitial-unit | load");
}

// The argument of hideADmob decides: false, for a leaving page, spares a permanent banner and
// returns currPage to HOME; true, for the menu, hides the banner whatever the switch says and
// keeps the page, so that closing the menu can show it again.
TEST(AdPlacement, LeavingAPageKeepsThePermanentBannerAndTheMenuHidesIt) {
    Placement p;
    p.allow(true, true, false);
    p.ads->showADmob("FIRST_LEVEL");
    p.take();
    p.ads->hideADmob(false); // the page leaves
    EXPECT_EQ(p.take(), "");
    EXPECT_TRUE(p.ads->currVis);
    EXPECT_EQ(p.ads->currPage, "HOME");
    p.ads->hideADmob(true); // the menu opens
    EXPECT_EQ(p.take(), "invisible");
    EXPECT_EQ(p.ads->currPage, "HOME");
    p.ads->showADmob(p.ads->currPage); // and closes
    EXPECT_EQ(p.take(),
              "unit banner-unit | banner bottom 0 0 | visible | unit interstitial-unit | load");
    // Without the permanent banner, leaving hides it.
    p.allow(false, true, false);
    p.ads->hideADmob(false);
    EXPECT_EQ(p.take(), "invisible");
}

// The expected offset is (580 + 2 * deltaH) * scale, where deltaH is half the height beyond 800 in
// unscaled units. For 540 x 960 the scale is 1.125, 960 / 1.125 is 853.33, deltaH is 26.67, and
// 633.33 * 1.125 gives 712.5.
TEST(AdPlacement, TheCityChoosersBannerSitsBelowTheTopByTheScreensMargin) {
    const struct {
        double scale, deltaH, offset;
    } cases[] = {
        {1, 0, 580},              // 480 x 800
        {1, 27, 634},             // 480 x 854
        {1.125, 80.0 / 3, 712.5}, // 540 x 960
    };
    for (const auto& c : cases) {
        Placement p;
        p.allow(false, false, true);
        p.ads->postInit(c.scale, c.deltaH);
        p.take();
        p.ads->showADmob("POPUP");
        // Stops here on an empty list, because first() requires an element.
        ASSERT_FALSE(p.sdk.calls.isEmpty());
        EXPECT_EQ(p.sdk.calls.first(), QStringLiteral("banner top 0 %1").arg(c.offset));
    }
}

// Three requests exceed even the highest cap tried, so the count must stop at the cap. An
// interstitial that is not ready is requested as "load and show" and uses up the cap just the
// same.
TEST(AdPlacement, InterstitialsUpToTheCapReadyOrNot) {
    for (int cap : {0, 1, 2}) {
        for (bool ready : {true, false}) {
            SCOPED_TRACE(QStringLiteral("cap %1, %2")
                             .arg(cap)
                             .arg(ready ? "ready" : "not ready")
                             .toStdString());
            Placement p;
            Model::instance().showNumMaxInterst = cap;
            p.sdk.interstitialReady = ready;
            p.take();
            for (int i = 0; i < 3; ++i)
                p.ads->showPendingInterstitial();
            const QString asked = ready ? "show interstitial" : "load and show";
            EXPECT_EQ(p.sdk.calls.count(asked), cap);
            EXPECT_EQ(p.ads->numShowInterstitial, cap);
        }
    }
    // A lower cap from the server stops the next one at once.
    Placement p;
    Model::instance().showNumMaxInterst = 2;
    p.sdk.interstitialReady = true;
    p.ads->showPendingInterstitial();
    // One has been shown already, so a cap of 1 is reached and the next request must do nothing,
    // although the earlier cap of 2 would have allowed it.
    Model::instance().showNumMaxInterst = 1;
    p.ads->showPendingInterstitial();
    EXPECT_EQ(p.ads->numShowInterstitial, 1);
}

TEST(AdPlacement, AFailedAdHidesTheBannerWhenFirstLevelBannersAreOn) {
    Placement p;
    p.allow(true, true, false);
    p.ads->showADmob("FIRST_LEVEL");
    p.take();
    ASSERT_NE(p.sdk.listener, nullptr);
    p.sdk.listener->failedToReceiveAd();
    EXPECT_EQ(p.take(), "invisible");
    EXPECT_FALSE(p.ads->currVis);
    // The next page that allows one asks for it again.
    p.ads->showADmob("HOME");
    EXPECT_TRUE(p.take().contains("| visible"));
    // With first-level banners off, a failure leaves the permanent banner as it is, so no call is
    // recorded.
    p.allow(true, false, false);
    p.sdk.listener->failedToReceiveAd();
    EXPECT_EQ(p.take(), "");
}

// Built by hand rather than with Placement, because supported must be false before the
// AdMobExample constructor runs. Page, interstitial count and preload flag still advance without a
// single SDK call.
TEST(AdPlacement, AnUnsupportedSdkIsNeverCalledButTheStateMoves) {
    FreshModel model;
    Model::instance().showNumMaxInterst = 2;
    Model::instance().showADMob = true;
    platform::VirtualClock clock;
    platform::Stage stage{clock};
    auto* root = new platform::Clip(stage, "root");
    RecordingAdsSdk sdk;
    sdk.supported = false;
    auto* ads = new AdMobExample(root, sdk);
    ads->showADmob("FIRST_LEVEL");
    ads->showPendingInterstitial();
    ads->hideADmob(true);
    EXPECT_TRUE(sdk.calls.isEmpty());
    EXPECT_TRUE(ads->inizializzato);
    // Still the first-level page, since hideADmob(true) does not change it.
    EXPECT_EQ(ads->currPage, "FIRST_LEVEL");
    EXPECT_EQ(ads->numShowInterstitial, 1);
    EXPECT_TRUE(ads->interstIsInit);
}

// The controller's part: home swipes ask for interstitials, and the cap holds over a run.
TEST(AdPlacement, TheThirdSwipeToTheForecastShowsNoInterstitial) {
    AppFixture f;
    f.clock.advance(100);
    Model::instance().showNumMaxInterst = 2;
    f.ads.interstitialReady = true;
    f.ads.calls.clear();
    for (int i = 0; i < 3; ++i) {
        f.stage.press({240, 60});
        f.stage.move({240, 200});
        f.stage.release({240, 300});
        f.clock.advance(1000);
        screens(f.app).forecastDaily->esci();
        f.clock.advance(1000);
    }
    EXPECT_EQ(f.ads.calls.count("show interstitial"), 2);
}

namespace {

// The whole app, with ad units of the test's, an interstitial always ready and room under the
// cap; the start-up's own calls to the SDK are left behind.
struct AdsThroughTheApp : AppFixture {
    AdsThroughTheApp() {
        clock.advance(100);
        Model& m = Model::instance();
        m.adPubs = {"banner-unit"};
        m.adInterst = "interstitial-unit";
        m.showNumMaxInterst = 5;
        ads.interstitialReady = true;
    }
    QString take() {
        const QString c = ads.calls.join(" | ");
        ads.calls.clear();
        return c;
    }
    void swipe(QPointF from, QPointF to) {
        stage.press(from);
        stage.move((from + to) / 2);
        stage.release(to);
    }
    void tap(const QString& path) {
        platform::Clip* c = app->find(path);
        ASSERT_NE(c, nullptr) << path.toStdString();
        const QPointF at = platform::sceneBounds(*c).center();
        stage.press(at);
        stage.release(at);
    }
    // The five days in the strip, revealed: only then do they take a tap.
    void showStrip() {
        auto* face = dynamic_cast<Clock*>(app->find("bg/clock"));
        ASSERT_NE(face, nullptr);
        for (int i = 0; i < 5; ++i)
            face->setMeteo(i, "Mon", "800", "12", "21");
        face->startAnim();
    }
    void readEverOn() {
        readReply(R"({"param":{"showEverADMob":"true","showNumMaxInterst":5},"righe":[]})");
    }
};

} // namespace

// Each row: what is done first (its calls not counted), then the input through the stage or
// the maker server, and what the SDK is asked for that input.
TEST(AdPlacement, WhatEachInputOfTheAppAsksOfTheSdk) {
    using Step = std::function<void(AdsThroughTheApp&)>;
    const Step nothing = [](AdsThroughTheApp&) {};
    const Step swipeDown = [](AdsThroughTheApp& f) { f.swipe({240, 60}, {240, 300}); };
    const Step swipeLeft = [](AdsThroughTheApp& f) { f.swipe({420, 300}, {120, 300}); };
    const Step showStrip = [](AdsThroughTheApp& f) { f.showStrip(); };
    const Step stripTap = [](AdsThroughTheApp& f) { f.tap("bg/clock/mc1"); };
    const Step menuButton = [](AdsThroughTheApp& f) { f.tap("myMenu/btnMenu"); };
    const Step everOn = [](AdsThroughTheApp& f) { f.readEverOn(); };
    const Step everOnAndMenu = [](AdsThroughTheApp& f) {
        f.readEverOn();
        f.clock.advance(1000);
        f.tap("myMenu/btnMenu");
    };
    // The page that opens hides the banner the home screen does not keep, and the next
    // interstitial is loaded.
    const char* pageOpens = "show interstitial | invisible | unit interstitial-unit | load";
    const struct {
        const char* what;
        Step before, input;
        const char* calls;
    } cases[] = {
        {"a downward swipe on the home screen: the forecast", nothing, swipeDown, pageOpens},
        {"a left swipe on the home screen: the settings", nothing, swipeLeft, pageOpens},
        {"a tap on the strip's second day: its forecast", showStrip, stripTap, pageOpens},
        {"the menu opened", nothing, menuButton, "invisible"},
        {"the menu closed", menuButton, menuButton, "invisible | unit interstitial-unit | load"},
        {"a read reply with the permanent banner on", nothing, everOn,
         "banner bottom 0 0 | visible | unit interstitial-unit | load"},
        {"the menu opened over the permanent banner", everOn, menuButton, "invisible"},
        {"the menu closed over the permanent banner: it comes back", everOnAndMenu, menuButton,
         "unit banner-unit | banner bottom 0 0 | visible | unit interstitial-unit | load"},
        {"a downward swipe under the permanent banner", everOn, swipeDown,
         "show interstitial | load"}, // the banner stays, the unit is the interstitial's already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdsThroughTheApp f;
        c.before(f);
        f.clock.advance(1100);
        f.take();
        c.input(f);
        f.clock.advance(1000);
        EXPECT_EQ(f.take().toStdString(), c.calls);
    }
}
