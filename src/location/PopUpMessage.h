#pragma once

#include "platform/scene/Clip.h"

namespace platform {
class TextField;
}

// The transient message pop-up, centred on its origin.
class PopUpMessage : public platform::Clip {
    Q_OBJECT
public:
    explicit PopUpMessage(platform::Clip* parent);

    platform::TextField* message;
    platform::Clip* backBtn;
    bool active = false;

    void apriPopUp();
    void chiudiPopUp();
    void writeMessage(const QString& markup = {});

private:
    void animateTo(double scale, double alpha);
};
