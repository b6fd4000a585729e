#pragma once

#include "platform/devices/DesktopPhotoPicker.h"
#include "platform/devices/DesktopShareSheet.h"
#include "platform/devices/DeviceAnswers.h"
#include "platform/devices/PhotoDevices.h"
#include "platform/devices/PhotoLoader.h"
#include "platform/devices/QtStillCamera.h"

#include <QDir>

namespace platform {

// The photo page's devices on a desktop, the shared pictures in "BrevantSnaps" of the user's
// home folder.
struct DesktopPhotoDevices {
    DesktopPhotoDevices(Clock& clock, bool headless)
        : answers(headless), camera(clock, answers), picker(answers), share(headless),
          loader(clock, PhotoLoader::Runs::OnWorker) {}
    PhotoDevices devices() {
        return {camera, picker, share, loader,
                QDir::home().filePath(QStringLiteral("BrevantSnaps"))};
    }

    DeviceAnswers answers;
    QtStillCamera camera;
    DesktopPhotoPicker picker;
    DesktopShareSheet share;
    PhotoLoader loader;
};

} // namespace platform
