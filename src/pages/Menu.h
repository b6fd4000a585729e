#pragma once

#include "platform/Clip.h"

// The slide-up menu at the bottom of the home screen, with its handle button.
class Menu : public platform::Clip {
    Q_OBJECT
public:
    explicit Menu(platform::Clip* parent);
    platform::Clip* btnMenu;
};
