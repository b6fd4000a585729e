#include "home/Clock.h"

#include "platform/Picture.h"

Clock::Clock(platform::Clip* parent) : platform::Clip(parent, QStringLiteral("clock")) {
    lO = new platform::Picture(this, QStringLiteral("lO"), QStringLiteral("lO"));
    lM = new platform::Picture(this, QStringLiteral("lM"), QStringLiteral("lM"));
    lS = new platform::Picture(this, QStringLiteral("lS"), QStringLiteral("lS"));
    for (platform::Clip* hand : {lO, lM, lS}) hand->setTouchTransparent();
}

void Clock::setOra(int h, int m, int s) {
    dispatch(QStringLiteral("orologioVisibile"));
    settaSec(s);
    settaMin(m, s);
    settaOra(h, m, s);
}

void Clock::settaSec(int s) { lS->setRotation(secondAngle(s)); }
void Clock::settaMin(int m, int s) { lM->setRotation(minuteAngle(m, s)); }
void Clock::settaOra(int h, int m, int s) { lO->setRotation(hourAngle(h, m, s)); }
