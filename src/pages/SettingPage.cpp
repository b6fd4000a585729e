#include "pages/SettingPage.h"

SettingPage::SettingPage(platform::Clip* parent)
    : platform::Page(parent, QStringLiteral("settingPage"), Axis::X, Xout, Xin) {
    setY(400);
    meteoServiceSM =
        new platform::Page(this, QStringLiteral("meteoServiceSM"), Axis::X, 560, 0, false);
    socialMeteoModeSM =
        new platform::Page(this, QStringLiteral("socialMeteoModeSM"), Axis::X, 560, 0, false);
    // These come from the options on this page; the page leaves before the controller acts.
    for (const char* name : {"changeCityMenuBtnEvent", "reloadTutorialEvent"})
        on(QString::fromLatin1(name), {this, name}, [this](platform::Event&) { esci(); });
}

void SettingPage::leaving() {
    dispatch(QStringLiteral("controlChangeMeteoServiceEvent"));
}
