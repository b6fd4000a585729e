#include "platform/drawing/Fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

#include <fontconfig/fontconfig.h>

namespace platform::Fonts {

namespace {

// The system's font folders, for the characters our fonts lack (a city's name, another user's
// report), and its caches, so nothing is scanned at start. The desktop's rule files are left
// out: reading them was a tenth of the start-up, and every text of ours names its family and
// its hinting. The system's copies of the files we embed are left out too, so our texts are
// drawn with the binary's fonts whatever is installed, and no font is in memory twice.
QByteArray configuration() {
    QByteArray embedded;
    QDirIterator it(QStringLiteral(":/fonts"));
    while (it.hasNext()) {
        it.next();
        embedded += "<glob>*/" + it.fileName().toHtmlEscaped().toUtf8() + "</glob>";
    }
    return R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
  <selectfont>
    <rejectfont>
      <glob>*.dpkg-tmp</glob>
      <glob>*.dpkg-new</glob>
      <pattern><patelt name="scalable"><bool>false</bool></patelt></pattern>
      )" + embedded +
           R"(
    </rejectfont>
  </selectfont>
  <config><rescan><int>0</int></rescan></config>
</fontconfig>
)";
}

} // namespace

void configure() {
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") ||
        qEnvironmentVariableIsSet("FONTCONFIG_PATH"))
        return;
    FcConfig* config = FcConfigCreate();
    if (!config)
        return;
    const QByteArray text = configuration();
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.constData()),
                                       FcTrue) &&
        FcConfigBuildFonts(config))
        FcConfigSetCurrent(config); // takes a reference of its own
    FcConfigDestroy(config);
}

void load() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    QDirIterator it(":/fonts");
    while (it.hasNext()) {
        // The fonts are stored uncompressed in the binary: handing the font engine the mapped
        // bytes keeps several megabytes of copies out of the heap.
        const QResource res(it.next());
        if (res.compressionAlgorithm() == QResource::NoCompression)
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char*>(res.data()), static_cast<qsizetype>(res.size())));
        else
            QFontDatabase::addApplicationFont(res.fileName());
    }
    // Arabic letters are not in Noto Sans itself; its Arabic companion fills them in.
    QFont::insertSubstitution("Noto Sans", "Noto Sans Arabic");
}

QStringList families(const QString& face) {
    const QString f = face.trimmed().toLower();
    if (f == "freeserif")
        return {"FreeSerif", "Noto Sans Arabic"};
    if (f.startsWith("calibri"))
        return {"Carlito", "Noto Sans", "Noto Sans Arabic"};
    if (f == "damion")
        return {"Dancing Script", "Noto Sans", "Noto Sans Arabic"};
    return {"Noto Sans", "Noto Sans Arabic"};
}

QFont font(const QString& face, double pixelSize, bool bold) {
    QFont font;
    font.setFamilies(families(face));
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting); // the canvas is scaled: keep shapes true
    return font;
}

} // namespace platform::Fonts
