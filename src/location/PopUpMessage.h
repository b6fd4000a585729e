#pragma once

#include "platform/scene/Clip.h"

namespace platform {
class TextField;
}

// The transient message pop-up over the clock face's middle: its origin is the middle of the
// face's window it stands on, its card reaches down over the camera button.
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
    static constexpr double cardHeight = 121;
    void animateTo(double scale, double alpha);
};
