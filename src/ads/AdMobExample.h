#pragma once

#include "platform/Clip.h"

// Where the ad banners go. It needs the screen fitting to place a banner in device pixels.
class AdMobExample : public platform::Clip {
    Q_OBJECT
public:
    explicit AdMobExample(platform::Clip* parent);
    void postInit(double scaleFactor, double deltaH);
    double scaleFactor = 1;
    double deltaH = 0;
};
