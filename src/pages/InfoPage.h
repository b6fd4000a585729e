#pragma once

#include "platform/Page.h"

// The information page: slides in from the right, like the settings page.
class InfoPage : public platform::Page {
    Q_OBJECT
public:
    explicit InfoPage(platform::Clip* parent);
};
