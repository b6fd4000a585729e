#pragma once

#include <QImage>

class ArtBook;

// Every frame of the condition pictures with its label, on the dial's ivory and on a dark page,
// each at the sizes the app draws them: 100 units (a large screen), 46 (the strip) and 30 (lists).
class ContactSheet {
public:
    // A null image when the pictures cannot be read; the reason is in the book's errors.
    static QImage render(ArtBook& art);
};
