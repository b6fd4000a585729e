#include "ads/AdMobExample.h"

#include "model/Model.h"

AdMobExample::AdMobExample(platform::Clip* parent)
    : platform::Clip(parent, QStringLiteral("adMob")) {}

void AdMobExample::postInit(double scale, double margin) {
    scaleFactor = scale;
    deltaH = margin;
}

void AdMobExample::showADmob(const QString& page) {
    currPage = page;
    const Model& m = Model::instance();
    bannerShown = (page == QLatin1String("HOME") && m.showEverADMob) ||
                  (page == QLatin1String("FIRST_LEVEL") && m.showADMob) ||
                  (page == QLatin1String("POPUP") && m.showCityADMob);
}

void AdMobExample::hideADmob(bool keepPage) {
    bannerShown = false;
    if (!keepPage)
        currPage = QStringLiteral("HOME");
}

void AdMobExample::showPendingInterstitial() {
    if (interstitialsShown < Model::instance().showNumMaxInterst)
        ++interstitialsShown;
}
