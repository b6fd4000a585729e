/*
 * A button that slides vertically between closedY() and openY. showMe() slides it in,
 * setOpenMode() puts it at either end at once, and a press sends an event and slides it out again;
 * isOpen_ tells which end it is at or heading for.
 */
#include "server/BtnSocMetShow.h"

#include "model/LangText.h"
#include "model/Model.h"

#include <algorithm>

BtnSocMetShow::BtnSocMetShow(platform::Clip* parent)
    : platform::FrameClip(parent, QStringLiteral("btnSocMedShow"),
                          QStringLiteral("btnSocMetShow")) {
    // Beside the menu's handle, so that the two never meet.
    setX(412);
    // With openY at its initial 802 this is max(930, 802 + 128) = 930.
    setY(closedY());
    on(QStringLiteral("press"), this, &BtnSocMetShow::onPress);
    setAccessible({.role = QAccessible::Button,
                   .name = LangText::named("SocialMeteoMode", "Social Meteo Mode")});
}

void BtnSocMetShow::setOpenY(double y) {
    const bool moved = y != openY;
    openY = y;
    if (isOpen_ && moved) {
        // A slide under way still aims at the old openY and would overwrite the new position.
        stopTween(Prop::Y);
        setY(y);
    }
}

void BtnSocMetShow::showMe() {
    isOpen_ = true;
    slideTo(openY);
}

void BtnSocMetShow::setOpenMode(bool open) {
    isOpen_ = open;
    stopTween(Prop::Y);
    setY(open ? openY : closedY());
}

void BtnSocMetShow::onPress(platform::Event&) {
    // A button already on its way out takes no second press.
    if (!isOpen_)
        return;
    Model::instance().vibra(vibraMs);
    dispatch(QStringLiteral("openSocialMeteoEvent"));
    slideTo(closedY());
    isOpen_ = false;
    gotoAndStop(1);
}

void BtnSocMetShow::slideTo(double y) {
    tween(Prop::Y, y, slideSeconds, platform::Ease::Strong);
}
