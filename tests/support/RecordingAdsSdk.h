#pragma once

#include "platform/devices/AdsSdk.h"

#include <QStringList>

// An ads SDK that is supported and records what it is asked, in order; the test says whether
// an interstitial is ready and when an ad fails to arrive.
class RecordingAdsSdk : public platform::AdsSdk {
public:
    QStringList calls;
    bool supported = true;
    bool interstitialReady = false;
    Listener* listener = nullptr;
    bool bannerVisible = false;

    bool isSupported() const override { return supported; }
    void start(const QString& adUnit, Listener& l) override {
        listener = &l;
        calls << "start " + adUnit;
    }
    void showBanner(VAlign align, double x, double y) override {
        calls << QStringLiteral("banner %1 %2 %3")
                     .arg(align == VAlign::Top ? "top" : "bottom")
                     .arg(x)
                     .arg(y);
    }
    void setBannerVisible(bool visible) override {
        bannerVisible = visible;
        calls << (visible ? "visible" : "invisible");
    }
    void setAdUnit(const QString& adUnit) override { calls << "unit " + adUnit; }
    void loadInterstitial(bool showOnArrival) override {
        calls << (showOnArrival ? "load and show" : "load");
    }
    bool isInterstitialReady() const override { return interstitialReady; }
    void showInterstitial() override { calls << "show interstitial"; }
};
