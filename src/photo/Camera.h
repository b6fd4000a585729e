#pragma once

#include "platform/Page.h"

// The photo page: slides in from the left. It keeps the time it is given for its own clock.
class Camera : public platform::Page {
    Q_OBJECT
public:
    explicit Camera(platform::Clip* parent);
    int ora = 0, minuto = 0, secondo = 0;
    // A line for the debug console, read by the handler of "consoleEvent".
    QString console;

    void setOra(int h, int m, int s);
    // Opens the page.
    void access();
    // The Back key on the photo page: it leaves.
    void backFnct();
};
