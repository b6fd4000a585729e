#pragma once

#include "platform/Clip.h"

// The first-run tutorial.
class Tutorial : public platform::Clip {
    Q_OBJECT
public:
    explicit Tutorial(platform::Clip* parent);
};
