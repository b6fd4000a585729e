/*
 * Checks where events raised in the running app end up and what they change. AppFixture supplies
 * the whole app with a virtual clock and HTTP requests that the test answers by hand. The tests
 * dispatch events or feed in replies, then read the outcome from the shared Model, the pages and
 * the ad placement. Order matters throughout: a reply is applied only while the handler is armed,
 * and a download can be answered only after it has been requested.
 */
#include "ads/AdMobExample.h"
#include "home/Clock.h"
#include "home/OrologioBG.h"
#include "lang/LangPack.h"
#include "location/PopUpMeteo.h"
#include "pages/SettingPage.h"
#include "photo/Camera.h"
#include "platform/controls/TextField.h"
#include "server/Php_comm.h"
#include "server/Php_doc.h"
#include "support/AppFixture.h"
#include "support/Screens.h"
#include "weather/ForecastDaily.h"

#include <gtest/gtest.h>

TEST(EventRouting, OnlyTheFirstReadReplyAfterArmingIsApplied) {
    AppFixture f;
    Model& m = Model::instance();
    f.clock.flush(); // start-up's own arming is used by its first reply
    f.readReply(R"({"param":{"showNumMaxInterst":5},"righe":[]})");
    EXPECT_EQ(m.showNumMaxInterst, 5);
    f.app->dispatch("refreshDataDBEvent"); // arms again
    f.readReply(R"({"param":{"showNumMaxInterst":7},"righe":[]})");
    // Nothing armed the handler between these two replies, so the 9 is dropped and the 7 stands.
    f.readReply(R"({"param":{"showNumMaxInterst":9},"righe":[]})");
    EXPECT_EQ(m.showNumMaxInterst, 7);
}

TEST(EventRouting, ParametersOfAReadReply) {
    // A switch is on only for the string "true"; the boolean true and "TRUE" both leave it off.
    // The cap is accepted as a string, and a reply whose parameters lack it sets it to 0 instead
    // of keeping the old value.
    const struct {
        const char* json;
        int cap;
        bool page, city, ever;
    } cases[] = {
        {R"({"param":{"showNumMaxInterst":"3","showAllADMob":"true","showCityADMob":"true","showEverADMob":"true"}})",
         3, true, true, true},
        {R"({"param":{"showAllADMob":true,"showEverADMob":"TRUE"}})", 0, false, false, false},
        {R"({"param":{"showNumMaxInterst":"0"}})", 0, false, false, false},
    };
    for (const auto& c : cases) {
        // Each row needs a new app, because start-up arms the handler for one reply only.
        AppFixture f;
        // No row expects 2, so a cap that was not written would be noticed.
        Model::instance().showNumMaxInterst = 2;
        f.readReply(c.json);
        EXPECT_EQ(Model::instance().showNumMaxInterst, c.cap) << c.json;
        EXPECT_EQ(Model::instance().showADMob, c.page) << c.json;
        EXPECT_EQ(Model::instance().showCityADMob, c.city) << c.json;
        EXPECT_EQ(Model::instance().showEverADMob, c.ever) << c.json;
    }
    AppFixture notJson;
    Model::instance().showNumMaxInterst = 2;
    notJson.readReply("not json");
    EXPECT_EQ(Model::instance().showNumMaxInterst, 2); // the switches are skipped
}

TEST(EventRouting, SettingsPageLeavesBeforeTheCityChooserOpens) {
    AppFixture f;
    screens(f.app).settingPage->entra();
    f.clock.advance(1000);
    QStringList order;
    // The listener records whether the chooser is open at the moment the settings page leaves. The
    // state after the event could not show that order.
    f.app->on("hideAdMobEvent", {&order, "hide"}, [&](platform::Event&) {
        order << QString("settings leaving, chooser %1")
                     .arg(screens(f.app).popUpMeteo->isOpen() ? "open" : "closed");
    });
    auto* option = new platform::Clip(screens(f.app).settingPage, "changeCityBtn");
    option->dispatch("changeCityMenuBtnEvent");
    EXPECT_EQ(order, QStringList({"settings leaving, chooser closed"}));
    EXPECT_FALSE(screens(f.app).settingPage->isOpen());
    EXPECT_TRUE(screens(f.app).popUpMeteo->isOpen());
    EXPECT_EQ(screens(f.app).popUpMeteo->miaLocalita, "Milan, Italy");
}

TEST(EventRouting, MissingMessageKeysFallBackToEnglish) {
    AppFixture f;
    // The two texts differ only in the case of one letter, which tells the pack's entry from the
    // fallback passed in.
    EXPECT_EQ(tovrinmain::messageText("GPStimeout", "GPS timeOut."), "GPS timeout."); // in the pack
    EXPECT_EQ(tovrinmain::messageText("NoSuchKey", "GPS timeOut."), "GPS timeOut.");
}

// Events that carry data, each raised by the class that raises it in the app, through the
// path it takes there where there is one.
TEST(EventRouting, DataIsReadFromTheDispatcher) {
    AppFixture f;
    Model& m = Model::instance();
    f.clock.advance(1000);

    // "showAdMobEvent": the kind of page that arrived.
    screens(f.app).settingPage->entra();
    f.clock.advance(1000);
    EXPECT_EQ(screens(f.app).adMob->currPage, "FIRST_LEVEL");
    screens(f.app).settingPage->esci();
    m.showCityADMob = true;
    m.showEverADMob = false;
    screens(f.app).popUpMeteo->apriPopUp();
    EXPECT_EQ(screens(f.app).adMob->currPage, "POPUP");
    screens(f.app).popUpMeteo->chiudiPopUp();

    // "consoleEvent": the photo page's line, as text.
    screens(f.app).camera->console = "frame <b>1</b>";
    screens(f.app).camera->dispatch("consoleEvent");
    EXPECT_TRUE(screens(f.app).console1->text().contains("frame <b>1</b>"))
        << screens(f.app).console1->text().toStdString();

    // "parseDocumentEvent": the document the document client received.
    screens(f.app).php_doc->getTheData();
    f.http.answerLast(true,
                      "myJson=" + QUrl::toPercentEncoding(R"({"owmKeys":["k1","k2"],"docVer":3})"));
    EXPECT_EQ(m.owmKeys, QStringList({"k1", "k2"}));
    EXPECT_EQ(m.docVer, 3);

    // "newLangPackEvent": the pack the client downloaded, stored under the announced version.
    f.readReply(R"({"param":{"langPack4Ver":140},"righe":[]})");
    screens(f.app).php_comm->getNewLanguagePack();
    // The reply is the built-in pack with only its version raised from 129 to the announced 140.
    // replace changes nothing when it finds no match, so the assertion after it stops the test if
    // the built-in version is no longer 129.
    QByteArray pack = LangPack::embedded().toByteArray(-1);
    pack.replace("<version>129</version>", "<version>140</version>");
    ASSERT_TRUE(pack.contains("<version>140</version>"));
    f.http.answerLast(true, pack);
    f.clock.flush();
    EXPECT_EQ(m.langDocVersion, 140);
    EXPECT_TRUE(f.storage.exists(Model::LANGUAGE_PACK_XML));

    // "getForecastDailyEvent": the day the clock face's strip was tapped at.
    screens(f.app).bg->clock->daysNum = 2;
    screens(f.app).bg->clock->dispatch("getForecastDailyEvent");
    f.clock.advance(1000);
    EXPECT_TRUE(screens(f.app).forecastDaily->isOpen());
    EXPECT_EQ(screens(f.app).forecastDaily->currPage, 2);
}
