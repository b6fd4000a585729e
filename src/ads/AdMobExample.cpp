#include "ads/AdMobExample.h"

AdMobExample::AdMobExample(platform::Clip* parent)
    : platform::Clip(parent, QStringLiteral("adMob")) {}

void AdMobExample::postInit(double scale, double margin) {
    scaleFactor = scale;
    deltaH = margin;
}
