#pragma once

#include "platform/Clip.h"

// The button that re-opens the social weather panel.
class BtnSocMetShow : public platform::Clip {
    Q_OBJECT
public:
    explicit BtnSocMetShow(platform::Clip* parent);
    void setOpenY(double y);
    double openY = 800;
};
