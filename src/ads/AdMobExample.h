#pragma once

#include "platform/devices/AdsSdk.h"
#include "platform/scene/Clip.h"

// Where the ad banners go and when an interstitial is shown, through the device's ads SDK:
// the page that arrived names the banner it allows, the maker server's switches say which are
// allowed, and its cap bounds the interstitials of a run. Every call to the SDK is made only
// when the SDK is supported; the state below changes either way.
class AdMobExample : public platform::Clip, private platform::AdsSdk::Listener {
    Q_OBJECT
public:
    AdMobExample(platform::Clip* parent, platform::AdsSdk& sdk);

    void postInit(double scaleFactor, double deltaH);
    double scaleFactor = 1;
    double deltaH = 0;

    bool inizializzato = false;
    // The SDK's current ad unit is the interstitial's.
    bool interstIsInit = false;
    int numShowInterstitial = 0;
    // A banner is believed visible.
    bool currVis = false;
    // The page handled last: "NONE", "HOME", "FIRST_LEVEL" or "POPUP".
    QString currPage = QStringLiteral("NONE");
    // The backdrop behind a banner; kept hidden.
    platform::Clip* admobBg;

    void showADmob(const QString& page);
    // allBanners: the menu is opening, every banner goes; otherwise a page was left and a
    // permanent home banner stays.
    void hideADmob(bool allBanners);
    void preloadInterstitial();
    void showPendingInterstitial();

    // Where the city chooser's banner goes: below the top edge by this many device pixels.
    double popUpBannerOffset() const { return (580 + 2 * deltaH) * scaleFactor; }

private:
    void start(const QString& page = {});
    // Steps of showADmob once started, without the preload.
    void showPage(const QString& page);
    void showBanner(platform::AdsSdk::VAlign align, double offsetY);
    void hideBanner();
    void useBannerUnit();
    void useInterstitialUnit();
    void failedToReceiveAd() override;

    platform::AdsSdk& sdk_;
};
