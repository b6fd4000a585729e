#include "weather/ForecastDaily.h"

ForecastDaily::ForecastDaily(platform::Clip* parent)
    : platform::Page(parent, QStringLiteral("forecastDaily"), Axis::Y, Yout, Yin) {}

void ForecastDaily::setPos(double margin) { deltaH = margin; }

void ForecastDaily::entra(int page) {
    if (page != -1) currPage = page;
    entra();
}

void ForecastDaily::leaving() { dispatch(QStringLiteral("controlChangeMeteoServiceEvent")); }
