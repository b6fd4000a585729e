#pragma once

#include <QString>

namespace platform {

// The device's ads SDK, with the operations the ad placement uses: banners at an alignment
// with offsets, and interstitials loaded ahead and shown when ready. A phone build puts the
// network's SDK behind it; a device without one reports that it is not supported.
class AdsSdk {
public:
    enum class VAlign { Top, Bottom };

    // Told when an ad could not be received.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void failedToReceiveAd() = 0;
    };

    virtual ~AdsSdk() = default;

    virtual bool isSupported() const = 0;
    virtual void start(const QString& adUnit, Listener& listener) = 0;
    // A horizontally centred banner at the top or bottom, moved by the offsets in device
    // pixels.
    virtual void showBanner(VAlign align, double offsetX, double offsetY) = 0;
    virtual void setBannerVisible(bool visible) = 0;
    virtual void setAdUnit(const QString& adUnit) = 0;
    // showOnArrival: shown as soon as it has loaded, rather than kept for later.
    virtual void loadInterstitial(bool showOnArrival) = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;
};

} // namespace platform
