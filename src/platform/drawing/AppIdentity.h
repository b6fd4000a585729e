#pragma once

#include <QIcon>
#include <QString>

namespace platform {

// Who the app is to Qt and to the desktop: the names its folders are made from, the id of its
// desktop entry, its display name and its icon.
namespace AppIdentity {
// The id shared by the desktop entry, the icon and the software-centre metadata.
QString desktopId();
QString displayName();
// Before the application object exists. The organisation and application names stay
// "brevant", so the data stays in $XDG_DATA_HOME/brevant/brevant where earlier versions put
// it; the user's settings are $XDG_CONFIG_HOME/brevant/brevant.ini.
void setNames();
// Once the application object exists: the display name and the desktop entry.
void setDesktopIdentity();
// The windows' icon. Drawing it at the sizes docks ask for costs more than a frame, so the
// app gives it once its first frame is on the screen.
void setIcon();
// The app icon from its scalable picture, drawn at each size as it is asked for.
QIcon icon();
} // namespace AppIdentity

} // namespace platform
