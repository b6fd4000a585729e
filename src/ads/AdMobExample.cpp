/*
 * Turns page names into banner and interstitial requests to the ads SDK. start() runs once,
 * registers this object as listener and creates the banner hidden; from then on showPage() shows,
 * moves or hides it by the model's switches. Banners and interstitials share the SDK's one current
 * ad unit, so the unit is switched before either is requested, and interstIsInit remembers which
 * is set.
 */
#include "ads/AdMobExample.h"

#include "model/Model.h"

using VAlign = platform::AdsSdk::VAlign;

namespace {

// Before any units are known the result is empty, since first() needs a list with an entry.
QString bannerUnit() {
    const QStringList& units = Model::instance().adPubs;
    return units.isEmpty() ? QString() : units.first();
}

} // namespace

AdMobExample::AdMobExample(platform::Clip* parent, platform::AdsSdk& sdk)
    : platform::Clip(parent, QStringLiteral("adMob")), sdk_(sdk) {
    admobBg = new platform::Clip(this, QStringLiteral("admobBg"));
    admobBg->setTouchTransparent();
    setTouchTransparent();
    start();
}

void AdMobExample::postInit(double scale, double margin) {
    scaleFactor = scale;
    deltaH = margin;
}

void AdMobExample::start(const QString& page) {
    if (inizializzato)
        return;
    admobBg->setVisible(false);
    if (sdk_.isSupported())
        sdk_.start(bannerUnit(), *this);
    inizializzato = true;
    // The banner exists from the start, out of sight until a page allows it.
    if (sdk_.isSupported()) {
        sdk_.showBanner(VAlign::Bottom, 0, 0);
        sdk_.setBannerVisible(false);
    }
    if (!page.isEmpty() && Model::instance().menuHideState)
        showPage(page);
}

void AdMobExample::showADmob(const QString& page) {
    if (!inizializzato)
        start(page);
    else
        showPage(page);
    preloadInterstitial();
}

void AdMobExample::showPage(const QString& page) {
    const Model& m = Model::instance();
    // These two pages share the bottom banner, so one already believed visible is left alone. The
    // pop-up below asks every time, because its banner sits at the top.
    if ((page == u"HOME" && m.showEverADMob) || (page == u"FIRST_LEVEL" && m.showADMob)) {
        if (!currVis)
            showBanner(VAlign::Bottom, 0);
    } else if (page == u"POPUP" && m.showCityADMob) {
        showBanner(VAlign::Top, popUpBannerOffset());
    } else {
        hideADmob(false);
    }
    // This has to come last: hideADmob(false) sets currPage to "HOME" and would overwrite the
    // page.
    currPage = page;
}

void AdMobExample::showBanner(VAlign align, double offsetY) {
    useBannerUnit();
    if (sdk_.isSupported()) {
        sdk_.showBanner(align, 0, offsetY);
        sdk_.setBannerVisible(true);
    }
    currVis = true;
}

void AdMobExample::hideBanner() {
    if (sdk_.isSupported())
        sdk_.setBannerVisible(false);
    currVis = false;
}

void AdMobExample::hideADmob(bool allBanners) {
    if (!allBanners)
        currPage = QStringLiteral("HOME");
    // Starting without a page leaves the new banner hidden, so there is nothing more to hide.
    if (!inizializzato) {
        start();
        return;
    }
    if (allBanners || !Model::instance().showEverADMob)
        hideBanner();
}

void AdMobExample::useBannerUnit() {
    if (!interstIsInit)
        return;
    if (sdk_.isSupported())
        sdk_.setAdUnit(bannerUnit());
    interstIsInit = false;
}

void AdMobExample::useInterstitialUnit() {
    if (interstIsInit)
        return;
    if (sdk_.isSupported())
        sdk_.setAdUnit(Model::instance().adInterst);
    interstIsInit = true;
}

void AdMobExample::preloadInterstitial() {
    useInterstitialUnit();
    if (sdk_.isSupported())
        sdk_.loadInterstitial(false);
}

void AdMobExample::showPendingInterstitial() {
    // The cap is read at every request: a lower one from the server stops the next at once.
    if (numShowInterstitial >= Model::instance().showNumMaxInterst)
        return;
    // The request counts even when no ad is ready: with a cap of 2, the third request returns
    // above whatever the first two showed.
    ++numShowInterstitial;
    if (sdk_.isSupported() && sdk_.isInterstitialReady()) {
        sdk_.showInterstitial();
        return;
    }
    // None ready: one that shows itself when it has loaded, on the interstitial unit.
    useInterstitialUnit();
    if (sdk_.isSupported())
        sdk_.loadInterstitial(true);
}

void AdMobExample::failedToReceiveAd() {
    if (!Model::instance().showADMob)
        return;
    admobBg->setVisible(false);
    // No longer believed visible, so the next page that allows a banner asks for it again.
    hideBanner();
}
