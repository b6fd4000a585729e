#pragma once

#include <QImage>
#include <QSize>

class ArtBook;

// The home art assembled as the app lays it out: backdrop, case and dial, the registers with
// sample readings, the five-day strip and the hands at 10:10:30, on a screen of `device` pixels
// (the 480 x 800 design fitted show-all, its margins filled by the backdrop).
class HomePreview {
public:
    static QImage render(ArtBook& art, QSize device);
};
