#pragma once

#include <QImage>

class ArtBook;

// The smaller pictures in use: the thermometer at several readings, the humidity drops at
// their scales, the share indicator's looks, the loading frames, the spinner, the refresh
// strip and the logo, each at the size the app shows it and enlarged.
class PartsSheet {
public:
    static QImage render(ArtBook& art);
};
