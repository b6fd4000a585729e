#include "location/PopUpMeteo.h"
#include "pages/SettingPage.h"
#include "server/Php_comm.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

TEST(EventRouting, OnlyTheFirstReadReplyAfterArmingIsApplied) {
    AppFixture f;
    Model& m = Model::instance();
    f.clock.flush(); // start-up's own arming is used by its first reply
    f.readReply(R"({"param":{"showNumMaxInterst":5},"righe":[]})");
    EXPECT_EQ(m.showNumMaxInterst, 5);
    f.app->dispatch("refreshDataDBEvent"); // arms again
    f.readReply(R"({"param":{"showNumMaxInterst":7},"righe":[]})");
    f.readReply(R"({"param":{"showNumMaxInterst":9},"righe":[]})");
    EXPECT_EQ(m.showNumMaxInterst, 7);
}

TEST(EventRouting, ParametersOfAReadReply) {
    const struct {
        const char* json;
        int cap;
        bool page, city, ever;
    } cases[] = {
        {R"({"param":{"showNumMaxInterst":"3","showAllADMob":"true","showCityADMob":"true","showEverADMob":"true"}})", 3, true, true, true},
        {R"({"param":{"showAllADMob":true,"showEverADMob":"TRUE"}})", 0, false, false, false},
        {R"({"param":{"showNumMaxInterst":"0"}})", 0, false, false, false},
    };
    for (const auto& c : cases) {
        AppFixture f;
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
    f.app->settingPage->entra();
    f.clock.advance(1000);
    QStringList order;
    f.app->on("hideAdMobEvent", {&order, "hide"}, [&](platform::Event&) {
        order << QString("settings leaving, chooser %1").arg(f.app->popUpMeteo->isOpen ? "open" : "closed");
    });
    auto* option = new platform::Clip(f.app->settingPage, "changeCityBtn");
    option->dispatch("changeCityMenuBtnEvent");
    EXPECT_EQ(order, QStringList({"settings leaving, chooser closed"}));
    EXPECT_FALSE(f.app->settingPage->isOpen());
    EXPECT_TRUE(f.app->popUpMeteo->isOpen);
    EXPECT_EQ(f.app->popUpMeteo->miaLocalita, "Milan, Italy");
}

TEST(EventRouting, MissingMessageKeysFallBackToEnglish) {
    AppFixture f;
    EXPECT_EQ(tovrinmain::messageText("GPStimeout", "GPS timeOut."), "GPS timeout."); // in the pack
    EXPECT_EQ(tovrinmain::messageText("NoSuchKey", "GPS timeOut."), "GPS timeOut.");
}
