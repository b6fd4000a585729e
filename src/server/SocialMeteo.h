#pragma once

#include "platform/Clip.h"

// The social weather panel at the bottom of the home screen.
class SocialMeteo : public platform::Clip {
    Q_OBJECT
public:
    explicit SocialMeteo(platform::Clip* parent);
    // Where the panel's top stands when it is open.
    void setOpenY(double y);
    double openY = 500;
};
