#pragma once

#include <QColor>
#include <QFont>

// The colours and fonts of the sheets, taken from the app's look so the art is judged in place.
class SheetStyle {
public:
    // Loads the embedded interface and label fonts; false if the resources lack them.
    static bool loadFonts();
    static QFont font(int pixels, bool bold = false);      // interface font (Noto Sans)
    static QFont serifFont(int pixels, bool bold = false); // the conditions window's FreeSerif
    static QColor dial() { return QColor(0xf6, 0xf1, 0xe6); }
    static QColor page() { return QColor(0x14, 0x1b, 0x36); }
    static QColor ink() { return QColor(0x2b, 0x2f, 0x36); }
};
