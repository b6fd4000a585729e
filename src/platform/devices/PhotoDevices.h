#pragma once

#include <QString>

namespace platform {

class PhotoPicker;
class ShareSheet;
class StillCamera;

// What the photo page works with on the device: where its pictures come from, where the
// shared ones are kept, and the sheet they are shared through.
struct PhotoDevices {
    StillCamera& camera;
    PhotoPicker& picker;
    ShareSheet& share;
    QString snapsFolder; // "BrevantSnaps" in the user's folder
};

} // namespace platform
