#include "pages/SettingPage.h"

SettingPage::SettingPage(platform::Clip* parent)
    : platform::Page(parent, QStringLiteral("settingPage"), Axis::X, 790, 230) {
    setY(400);
}

void SettingPage::setPos(double margin) { deltaH = margin; }
