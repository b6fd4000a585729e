/*
 * Takes one picture at a time, answering from a scripted file if one waits and otherwise through a
 * camera object made by a module loaded at run time. A capture parks its callback and starts a
 * timer; the picture, a failure or the timeout then ends in finish(), which answers the callback
 * once. The parked callback is also what marks a capture as running.
 */
#include "platform/devices/QtStillCamera.h"

#include "platform/devices/CameraDevice.h"
#include "platform/devices/DeviceAnswers.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace platform {

QtStillCamera::QtStillCamera(Clock& clock, DeviceAnswers& answers)
    : answers_(answers), timeout_(clock, captureTimeoutMs) {
    timeout_.onTimeout = [this] { finish(Shot::of(Shot::Kind::Failed)); };
}

QtStillCamera::~QtStillCamera() = default;

CameraDevice* QtStillCamera::device() {
    if (loaded_)
        return device_.get();
    // Set before the search, so a module that is missing is looked for only once.
    loaded_ = true;
    // Beside the binary in the build tree; in the library folder once installed.
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& dir : {bin.path(), bin.filePath(QStringLiteral(BREVANT_MODULE_DIR))}) {
        // Letting this QLibrary go out of scope does not unload the module, so the camera's code
        // stays usable.
        QLibrary module(QDir(dir).filePath(QStringLiteral("brevant-camera.so")));
        if (auto make =
                reinterpret_cast<MakeCameraDevice>(module.resolve(makeCameraDeviceSymbol))) {
            device_.reset(make());
            break;
        }
    }
    return device_.get();
}

bool QtStillCamera::available() {
    if (answers_.waiting(DeviceAnswers::Kind::Camera))
        return true;
    return !answers_.headless() && device() && device()->present();
}

void QtStillCamera::capture(std::function<void(const Shot&)> done) {
    if (auto file = answers_.take(DeviceAnswers::Kind::Camera)) {
        done(Shot::inFile(*file));
        return;
    }
    // No one to look through the camera; a second request while one runs is refused.
    if (answers_.headless() || done_) {
        done(Shot::of(answers_.headless() ? Shot::Kind::Cancelled : Shot::Kind::Failed));
        return;
    }
    CameraDevice* camera = device();
    if (!camera || !camera->present()) {
        done(Shot::of(Shot::Kind::Failed));
        return;
    }
    done_ = std::move(done);
    timeout_.start();
    camera->shoot([this](const QImage& image) {
        finish(image.isNull() ? Shot::of(Shot::Kind::Failed) : Shot::picture(image));
    });
}

void QtStillCamera::finish(const Shot& shot) {
    timeout_.stop();
    if (!done_)
        return;
    // Emptied before the callback runs, so that callback may already ask for the next picture.
    auto done = std::exchange(done_, {});
    if (device_)
        device_->stop();
    done(shot);
}

} // namespace platform
