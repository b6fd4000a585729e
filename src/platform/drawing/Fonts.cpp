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

namespace {

// Families that only pages opened later use (the forecast's dates and labels, the photo's
// numbers): their files are registered the first time a text asks for the family, so that
// a start neither reads them into the font engine nor keeps what it read. The fonts of the
// home screen, and the Arabic letters any text may hold, are registered at start.
struct Deferred {
    QLatin1StringView family;
    QLatin1StringView filePrefix;
    bool registered = false;
};
Deferred deferred[] = {{QLatin1StringView("Carlito"), QLatin1StringView("Carlito")},
                       {QLatin1StringView("Dancing Script"), QLatin1StringView("DancingScript")}};

Deferred* deferredFile(const QString& fileName) {
    for (Deferred& d : deferred)
        if (fileName.startsWith(d.filePrefix))
            return &d;
    return nullptr;
}

void addFont(const QString& path) {
    // The fonts are stored uncompressed in the binary: handing the font engine the mapped
    // bytes keeps several megabytes of copies out of the heap.
    const QResource res(path);
    if (res.compressionAlgorithm() == QResource::NoCompression)
        QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(res.data()), static_cast<qsizetype>(res.size())));
    else
        QFontDatabase::addApplicationFont(res.fileName());
}

bool loaded = false;

// Registers a deferred family's files, once, when the embedded fonts are in use.
void need(QLatin1StringView family) {
    if (!loaded)
        return;
    for (Deferred& d : deferred) {
        if (d.family != family || d.registered)
            continue;
        d.registered = true;
        QDirIterator it(QStringLiteral(":/fonts"));
        while (it.hasNext()) {
            it.next();
            if (deferredFile(it.fileName()) == &d)
                addFont(it.filePath());
        }
    }
}

} // namespace

void load() {
    if (loaded)
        return;
    loaded = true;
    QDirIterator it(QStringLiteral(":/fonts"));
    while (it.hasNext()) {
        it.next();
        if (!deferredFile(it.fileName()))
            addFont(it.filePath());
    }
    // Arabic letters are not in Noto Sans itself; its Arabic companion fills them in.
    QFont::insertSubstitution("Noto Sans", "Noto Sans Arabic");
}

QStringList families(const QString& face) {
    const QString f = face.trimmed().toLower();
    if (f == "freeserif")
        return {"FreeSerif", "Noto Sans Arabic"};
    if (f.startsWith("calibri")) {
        need(QLatin1StringView("Carlito"));
        return {"Carlito", "Noto Sans", "Noto Sans Arabic"};
    }
    if (f == "damion") {
        need(QLatin1StringView("Dancing Script"));
        return {"Dancing Script", "Noto Sans", "Noto Sans Arabic"};
    }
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
