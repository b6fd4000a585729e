#pragma once

#include "platform/Page.h"

// The daily forecast page: lives above the screen and slides down over the home screen.
class ForecastDaily : public platform::Page {
    Q_OBJECT
public:
    explicit ForecastDaily(platform::Clip* parent);
    void setPos(double deltaH);
    double deltaH = 0;
    int currPage = 0;
    static constexpr double Yout = -1000, Yin = 0;

    // Opens at a day's page; -1 keeps the page shown last.
    void entra(int page);
    using platform::Page::entra;

protected:
    void leaving() override;
};
