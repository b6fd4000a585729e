#pragma once

#include "platform/Page.h"

// The settings page: slides in from the right over the home screen. Its two sub-menus slide
// in over it from its right edge.
class SettingPage : public platform::Page {
    Q_OBJECT
public:
    explicit SettingPage(platform::Clip* parent);
    static constexpr double Xin = 230, Xout = 790;

    platform::Page* meteoServiceSM;
    platform::Page* socialMeteoModeSM;

protected:
    void leaving() override;
};
