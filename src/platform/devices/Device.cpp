/*
 * Answers with a process-wide language override or else the system locale's language, and with
 * version values fixed at build time.
 */
#include "platform/devices/Device.h"

#include <QLocale>

namespace platform::Device {

namespace {
QString& languageOverride() {
    static QString code;
    return code;
}
} // namespace

QString language() {
    if (!languageOverride().isEmpty())
        return languageOverride();
    // Only the part before the underscore is kept: "de_AT" gives "de".
    const QString code = QLocale::system().name().section('_', 0, 0);
    // The C locale of a bare system speaks English.
    return code == QLatin1String("C") || code.isEmpty() ? QStringLiteral("en") : code;
}

// An empty code brings back the system's language.
void setLanguage(const QString& code) {
    languageOverride() = code;
}

int versionCode() {
    return BREVANT_VERSION_CODE;
}
QString versionLabel() {
    return QStringLiteral(BREVANT_VERSION);
}

} // namespace platform::Device
