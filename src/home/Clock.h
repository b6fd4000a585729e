#pragma once

#include "platform/Clip.h"

// The home screen's analogue clock face. It turns the time into the angles of its hands and
// tells the controller each time it is given the time.
class Clock : public platform::Clip {
    Q_OBJECT
public:
    explicit Clock(platform::Clip* parent);

    platform::Clip* lS; // second hand
    platform::Clip* lM; // minute hand
    platform::Clip* lO; // hour hand

    void setOra(int h, int m, int s);
    void settaSec(int s);
    void settaMin(int m, int s = 0);
    void settaOra(int h, int m = 0, int s = 0);

    // Angles in degrees, 0 at twelve, clockwise, not reduced.
    static double secondAngle(int s) { return 6.0 * s; }
    static double minuteAngle(int m, int s) { return 6.0 * m + s / 10.0; }
    static double hourAngle(int h, int m, int s) { return 30.0 * h + (6.0 * m + s / 10.0) / 12.0; }
};
