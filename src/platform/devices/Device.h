#pragma once

#include <QString>

namespace platform {

// Facts about the device the app runs on.
namespace Device {
// The language code the platform reports ("en"); --lang overrides the system's.
QString language();
void setLanguage(const QString& code);
// The app's version number and label.
int versionCode();
QString versionLabel();
} // namespace Device

} // namespace platform
