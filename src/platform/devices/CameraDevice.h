#pragma once

#include <QImage>

#include <functional>

namespace platform {

// The machine's camera as the camera module gives it (platform/camera/): the app loads that
// module only when the camera is first asked about, so that Qt Multimedia and the sound and
// video libraries under it stay out of a run that never opens the photo page. Nothing but
// this header is shared between the two.
class CameraDevice {
public:
    virtual ~CameraDevice() = default;
    // Whether the machine has a camera at all.
    virtual bool present() = 0;
    // Takes one picture and calls `done` once, later, on the event thread: the picture, or a
    // null image when the camera failed.
    virtual void shoot(std::function<void(const QImage&)> done) = 0;
    // Gives up the picture under way; `done` is not called for it.
    virtual void stop() = 0;
};

// The module's one entry point, found by this name.
using MakeCameraDevice = CameraDevice* (*)();
inline constexpr char makeCameraDeviceSymbol[] = "brevantMakeCameraDevice";

} // namespace platform
