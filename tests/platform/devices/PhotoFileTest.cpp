#include "platform/devices/PhotoFile.h"

#include "support/BrokenPictures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

namespace {

// A picture with detail in every block, so that its JPEG has real scan data to lose.
QImage pattern(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
    return image;
}

QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

} // namespace

TEST(PhotoFile, APictureWhoseDataIsMissingOrDamagedIsNoPicture) {
    const QImage picture = pattern({400, 300});
    const QByteArray jpg = encoded(picture, "JPEG");
    const QByteArray png = encoded(picture, "PNG");
    QByteArray strayBytes = jpg;
    strayBytes.insert(strayBytes.size() - 2, "\x00\x00", 2);
    const struct {
        const char* what;
        QByteArray bytes;
        bool decodes;
    } cases[] = {
        {"a whole JPEG", jpg, true},
        {"a progressive JPEG", encoded(picture, "JPEG", true), true},
        {"stray bytes before the end marker", strayBytes, true},
        {"a whole PNG", png, true},
        {"only a JPEG's header, its scan without data", BrokenPictures::headerOnlyJpeg(), false},
        {"a JPEG cut in half", jpg.left(jpg.size() / 2), false},
        {"a JPEG cut just before its last row's data", jpg.left(jpg.size() - 40), false},
        {"a JPEG without its end marker", jpg.left(jpg.size() - 2), false},
        {"a progressive JPEG cut in half", encoded(picture, "JPEG", true).left(jpg.size() / 2),
         false},
        {"a PNG cut in half", png.left(png.size() / 2), false},
        {"a JPEG's first scan bytes overwritten",
         jpg.left(jpg.indexOf("\xff\xda") + 20) + QByteArray(200, '\xff') +
             jpg.mid(jpg.indexOf("\xff\xda") + 220),
         false},
    };
    for (const auto& c : cases) {
        const auto decoded = platform::PhotoFile::decode(c.bytes, 720);
        EXPECT_EQ(decoded.has_value(), c.decodes) << c.what;
        if (decoded) {
            EXPECT_EQ(decoded->upright, QSize(400, 300)) << c.what;
        }
    }
}
