#pragma once

#include <QString>

namespace platform {

class PhotoLoader;
class PhotoPicker;
class ShareSheet;
class StillCamera;

// What the photo page works with on the device: where its pictures come from and what decodes
// them, where the shared ones are kept, and the sheet they are shared through.
struct PhotoDevices {
    StillCamera& camera;
    PhotoPicker& picker;
    ShareSheet& share;
    PhotoLoader& loader;
    QString snapsFolder; // "BrevantSnaps" in the user's folder
};

} // namespace platform
