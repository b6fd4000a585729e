#pragma once

#include "platform/scene/Clip.h"

namespace platform {
class Picture;
}

// Tells that the picture just framed can be slid along its longer side: two arrows along that
// side appear, nudge the way the picture moves, and fade.
class DragHint : public platform::Clip {
    Q_OBJECT
public:
    explicit DragHint(platform::Clip* parent);
    void play(bool vertical);

private:
    platform::Picture* arrows_;
};
