#pragma once

#include "platform/devices/Geolocation.h"

// A position service that the test drives: it says whether there is one, and hands out the
// positions the test gives while updates are asked for.
class FakeGeolocation : public platform::Geolocation {
public:
    Availability available = Availability::On;
    Listener* listener = nullptr;
    int starts = 0;
    int intervalMs = 0;

    Availability availability() const override { return available; }
    void startUpdates(int interval, Listener& l) override {
        ++starts;
        intervalMs = interval;
        listener = &l;
    }
    void stopUpdates() override { listener = nullptr; }
    bool updating() const { return listener != nullptr; }
    // A position as the service would send it; nothing when updates are not asked for.
    void send(double latitude, double longitude) {
        if (listener)
            listener->positionUpdated(latitude, longitude);
    }
    void refuse() {
        if (listener)
            listener->positioningOff();
    }
};
