/*
 * Registers the embedded fonts with Qt and keeps two family names in file-level variables, from
 * which fonts are built later, so loading must come first.
 */
#include "SheetStyle.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

QString sansFamily;
QString serifFamily;

// Empty when the font cannot be added: the id is then -1, which has no families.
QString load(const char* resource) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(resource));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

QFont make(const QString& family, int pixels, bool bold) {
    QFont f(family);
    // Pixels rather than points, so screen resolution does not change the layout.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

bool SheetStyle::loadFonts() {
    sansFamily = load(":/fonts/NotoSans-Regular.ttf");
    load(":/fonts/NotoSans-Bold.ttf");
    serifFamily = load(":/fonts/FreeSerif.ttf");
    load(":/fonts/FreeSerifBold.ttf");
    return !sansFamily.isEmpty() && !serifFamily.isEmpty();
}

QFont SheetStyle::font(int pixels, bool bold) {
    return make(sansFamily, pixels, bold);
}

QFont SheetStyle::serifFont(int pixels, bool bold) {
    return make(serifFamily, pixels, bold);
}
