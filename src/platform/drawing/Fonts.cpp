#include "platform/drawing/Fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

#include <fontconfig/fontconfig.h>

#include <vector>

namespace platform::Fonts {

namespace {

// The configuration the app's fonts are found with, unless the user's environment names one.
// The system's caches are named, so nothing is scanned. The desktop's rule files are left
// out: reading them was a tenth of the start-up, and every text of ours names its family and
// its hinting. The system's font folders are read only once a text needs a letter that none
// of ours has (a city's name, another user's report): every font fontconfig knows is weighed
// each time Qt makes a font engine, and a phone may hold hundreds. Their copies of the files
// we embed are left out, so our texts are drawn with the binary's fonts whatever is
// installed, and no font is in memory twice.
QByteArray configuration(bool systemFonts) {
    QByteArray folders, embedded;
    if (systemFonts) {
        folders = R"(
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>)";
        QDirIterator it(QStringLiteral(":/fonts"));
        while (it.hasNext()) {
            it.next();
            embedded += "<glob>*/" + it.fileName().toHtmlEscaped().toUtf8() + "</glob>";
        }
    }
    return R"(<?xml version="1.0"?>
<fontconfig>)" +
           folders + R"(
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

bool apply(const QByteArray& text) {
    FcConfig* config = FcConfigCreate();
    if (!config)
        return false;
    const bool built =
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.constData()),
                                       FcTrue) &&
        FcConfigBuildFonts(config) && FcConfigSetCurrent(config); // takes a reference
    FcConfigDestroy(config);
    return built;
}

// Whether fontconfig reads the system's fonts: true under the user's own configuration.
bool systemFontsRead = true;

} // namespace

void configure() {
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") ||
        qEnvironmentVariableIsSet("FONTCONFIG_PATH"))
        return;
    if (apply(configuration(false)))
        systemFontsRead = false;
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

int addFont(const QString& path) {
    // The fonts are stored uncompressed in the binary: handing the font engine the mapped
    // bytes keeps several megabytes of copies out of the heap.
    const QResource res(path);
    if (res.compressionAlgorithm() == QResource::NoCompression)
        return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(res.data()), static_cast<qsizetype>(res.size())));
    return QFontDatabase::addApplicationFont(res.fileName());
}

bool loaded = false;
// The letters the fonts registered at start hold between them: a bit for each code point,
// up to the last they hold (a few kilobytes).
std::vector<FcChar32> embeddedLetters;
// One of those fonts, taken out and put back to have Qt read fontconfig's fonts again.
struct {
    QString path;
    int id = -1;
} reregistered;

void gatherLetters() {
    embeddedLetters.clear();
    const FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcCharSet* font = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &font) != FcResultMatch)
            continue;
        // A set comes a page of 256 code points at a time, in words of 32 bits like ours.
        FcChar32 map[FC_CHARSET_MAP_SIZE], next;
        for (FcChar32 page = FcCharSetFirstPage(font, map, &next); page != FC_CHARSET_DONE;
             page = FcCharSetNextPage(font, map, &next))
            for (FcChar32 word = 0; word < FC_CHARSET_MAP_SIZE; ++word) {
                if (!map[word])
                    continue;
                const std::size_t at = page / 32 + word;
                if (at >= embeddedLetters.size())
                    embeddedLetters.resize(at + 1);
                embeddedLetters[at] |= map[word];
            }
    }
}

bool embedded(char32_t c) {
    const std::size_t at = c / 32;
    return at < embeddedLetters.size() && (embeddedLetters[at] >> (c % 32) & 1);
}

// Whether a text shows the character: controls, format marks, unassigned and private code
// points are in no font, and ask for none.
bool drawn(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

void readSystemFonts() {
    systemFontsRead = true; // tried once, whatever comes of it
    if (!apply(configuration(true)) || reregistered.id < 0)
        return;
    // Qt reads fontconfig's fonts again only when its own application fonts change, and then
    // registers them all again in the configuration now in use. Added again before it is
    // taken out, so that the font is never lost.
    if (const int again = addFont(reregistered.path); again >= 0) {
        QFontDatabase::removeApplicationFont(reregistered.id);
        reregistered.id = again;
    }
}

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
        if (deferredFile(it.fileName()))
            continue;
        const int id = addFont(it.filePath());
        if (id >= 0)
            reregistered = {.path = it.filePath(), .id = id};
    }
    gatherLetters();
    // Arabic letters are not in Noto Sans itself; its Arabic companion fills them in.
    QFont::insertSubstitution("Noto Sans", "Noto Sans Arabic");
}

void cover(QStringView text) {
    if (systemFontsRead || embeddedLetters.empty())
        return;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (drawn(c) && !embedded(c)) {
            readSystemFonts();
            return;
        }
    }
}

bool systemFontsInUse() {
    return systemFontsRead;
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
