#pragma once

#include "platform/Clip.h"

// The city chooser, a pop-up centred on its origin.
class PopUpMeteo : public platform::Clip {
    Q_OBJECT
public:
    explicit PopUpMeteo(platform::Clip* parent);
    QString miaLocalita;
};
