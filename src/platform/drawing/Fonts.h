#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// The embedded fonts and the face names the app's texts use for them.
namespace Fonts {
// Sets fontconfig up with the app's fonts alone, unless the user's environment names a
// configuration. Call before the application object is made: Qt reads the fonts once, when it
// first needs one.
void configure();
// Registers the fonts compiled into the binary that a start uses; those of the faces only
// later pages use are registered when families() first names them. Safe to call more than
// once.
void load();
// Before a text is laid out: a letter that none of the embedded fonts holds has the system's
// fonts read, once, so that it is drawn by one of them rather than as a box.
void cover(QStringView text);
// Whether the system's fonts are read (always under the user's own configuration).
bool systemFontsInUse();
// The font families that stand for a face name of the app's markup ("Arial Unicode MS",
// "FreeSerif", "Calibri", "Damion"); the interface font for any other name.
QStringList families(const QString& face);
QFont font(const QString& face, double pixelSize, bool bold = false);
inline const QString interfaceFace = QStringLiteral("Arial Unicode MS");
} // namespace Fonts

} // namespace platform
