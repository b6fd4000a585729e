#pragma once

#include "platform/devices/StillCamera.h"

// A camera that the test drives: it says whether there is one, and answers the request it
// holds with whatever the test hands it.
class FakeCamera : public platform::StillCamera {
public:
    bool present = true;
    int captures = 0;

    bool available() override { return present; }
    void capture(std::function<void(const Shot&)> done) override {
        ++captures;
        pending_ = std::move(done);
    }
    bool waiting() const { return bool(pending_); }
    void answer(const Shot& shot) {
        if (auto done = std::exchange(pending_, {}))
            done(shot);
    }

private:
    std::function<void(const Shot&)> pending_;
};
