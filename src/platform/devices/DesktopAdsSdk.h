#pragma once

#include "platform/devices/AdsSdk.h"

namespace platform {

// A desktop has no ads network: the SDK reports that it is not supported, so the placement
// never asks it for anything and no banner space is taken.
class DesktopAdsSdk : public AdsSdk {
public:
    bool isSupported() const override { return false; }
    void start(const QString&, Listener&) override {}
    void showBanner(VAlign, double, double) override {}
    void setBannerVisible(bool) override {}
    void setAdUnit(const QString&) override {}
    void loadInterstitial(bool) override {}
    bool isInterstitialReady() const override { return false; }
    void showInterstitial() override {}
};

} // namespace platform
