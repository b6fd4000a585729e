#include "weather/ForecastDaily.h"

ForecastDaily::ForecastDaily(platform::Clip* parent)
    : platform::Page(parent, QStringLiteral("forecastDaily"), Axis::Y, Yout, Yin) {}

void ForecastDaily::setPos(double margin) { deltaH = margin; }
