#pragma once

#include "platform/devices/ShareSheet.h"

namespace platform {

// A desktop has no share sheet: the picture goes on the clipboard (as its file address and as
// an image, so it pastes into a file manager, a chat or an editor alike) and its folder is
// opened with the desktop's file manager. Without a display there is no folder to show.
class DesktopShareSheet : public ShareSheet {
public:
    explicit DesktopShareSheet(bool headless) : headless_(headless) {}
    bool shareImage(const QUrl& file, const QString& title) override;

private:
    bool headless_;
};

} // namespace platform
