#pragma once

#include "platform/scene/Clip.h"

class Clock;
namespace platform {
class Picture;
} // namespace platform

// The clock's background: the bezel picture and the clock face. No behaviour of its own; the
// controller moves and fades it and reads the swipes that start on it.
class OrologioBG : public platform::Clip {
    Q_OBJECT
public:
    explicit OrologioBG(platform::Clip* parent);
    platform::Picture* ghiera;
    Clock* clock;
};
