#pragma once

#include "platform/devices/StillCamera.h"
#include "platform/io/Clock.h"

#include <memory>

namespace platform {

class CameraDevice;
class DeviceAnswers;

// The machine's default camera, from the camera module (Qt Multimedia), which is loaded only
// when the camera is first asked about; without the module there is no camera. A file given
// ahead by a script answers instead, as a picture to be loaded.
class QtStillCamera : public StillCamera {
public:
    // A camera that has not delivered within this time has failed.
    static constexpr int captureTimeoutMs = 15000;

    QtStillCamera(Clock& clock, DeviceAnswers& answers);
    ~QtStillCamera() override;
    bool available() override;
    void capture(std::function<void(const Shot&)> done) override;

private:
    // The module's camera, loaded on the first call; nullptr when the module cannot be.
    CameraDevice* device();
    void finish(const Shot& shot);

    DeviceAnswers& answers_;
    Timer timeout_;
    bool loaded_ = false;
    std::unique_ptr<CameraDevice> device_;
    std::function<void(const Shot&)> done_;
};

} // namespace platform
