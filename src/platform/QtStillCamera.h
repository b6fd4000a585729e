#pragma once

#include "platform/Clock.h"
#include "platform/StillCamera.h"

#include <memory>

namespace platform {

class DeviceAnswers;

// The machine's default camera through Qt Multimedia. The multimedia back end is loaded only
// when the camera is first asked about. A file given ahead by a script answers instead, as a
// picture to be loaded.
class QtStillCamera : public StillCamera {
public:
    // A camera that has not delivered within this time has failed.
    static constexpr int captureTimeoutMs = 15000;

    QtStillCamera(Clock& clock, DeviceAnswers& answers);
    ~QtStillCamera() override;
    bool available() override;
    void capture(std::function<void(const Shot&)> done) override;

private:
    struct Session;
    void finish(const Shot& shot);

    DeviceAnswers& answers_;
    Timer timeout_;
    std::unique_ptr<Session> session_;
    std::function<void(const Shot&)> done_;
};

} // namespace platform
