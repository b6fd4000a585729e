#include "platform/Fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

namespace platform::Fonts {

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
