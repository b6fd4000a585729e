#pragma once

#include "platform/devices/DesktopPhotoPicker.h"
#include "platform/devices/DesktopShareSheet.h"
#include "platform/devices/DeviceAnswers.h"
#include "platform/devices/PhotoDevices.h"
#include "platform/devices/PhotoLoader.h"
#include "support/FakeCamera.h"

#include <QDir>

// The photo page's devices in a test: a camera the test answers, the desktop's picker and
// share sheet as a headless run has them (the picker takes the files given ahead, the share
// sheet fills the clipboard), pictures decoded at once with the answer posted on the test's
// clock, and a folder of the test for the shared pictures.
struct PhotoRig {
    PhotoRig(const QString& folder, platform::Clock& clock)
        : snaps(QDir(folder).filePath(QStringLiteral("BrevantSnaps"))),
          loader(clock, platform::PhotoLoader::Runs::InPlace) {}
    platform::PhotoDevices devices() { return {camera, picker, share, loader, snaps}; }

    QString snaps;
    platform::DeviceAnswers answers{true};
    FakeCamera camera;
    platform::DesktopPhotoPicker picker{answers};
    platform::DesktopShareSheet share{true};
    platform::PhotoLoader loader;
};
