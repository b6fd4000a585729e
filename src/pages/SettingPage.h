#pragma once

#include "platform/Page.h"

// The settings page: slides in from the right over the home screen.
class SettingPage : public platform::Page {
    Q_OBJECT
public:
    explicit SettingPage(platform::Clip* parent);
    // Takes the screen's vertical margin: the title and the maker's logo move to the edges.
    void setPos(double deltaH);
    double deltaH = 0;
};
