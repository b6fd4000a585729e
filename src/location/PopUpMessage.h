#pragma once

#include "platform/Clip.h"

// The transient message pop-up, centred on its origin.
class PopUpMessage : public platform::Clip {
    Q_OBJECT
public:
    explicit PopUpMessage(platform::Clip* parent);
};
