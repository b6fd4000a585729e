#pragma once

#include "platform/Clip.h"

// Where the ad banners go: the page whose banner is due, shown through the device's ads layer.
// On a desktop the ads layer has no network to show, so nothing is drawn.
class AdMobExample : public platform::Clip {
    Q_OBJECT
public:
    explicit AdMobExample(platform::Clip* parent);
    void postInit(double scaleFactor, double deltaH);
    double scaleFactor = 1;
    double deltaH = 0;

    // The page whose banner is due: "HOME", "FIRST_LEVEL" or "POPUP".
    QString currPage = QStringLiteral("HOME");
    bool bannerShown = false;
    int interstitialsShown = 0;

    void showADmob(const QString& page);
    // Back to the home screen's banner state; with `keepPage` the current page stays as it is.
    void hideADmob(bool keepPage);
    void showPendingInterstitial();
};
