#pragma once

#include "platform/Page.h"

// The photo page: slides in from the left.
class Camera : public platform::Page {
    Q_OBJECT
public:
    explicit Camera(platform::Clip* parent);
    void setPos(double deltaH);
    double deltaH = 0;
};
