/*
 * Checks which encoded pictures PhotoFile turns into an image, and that the image has no
 * transparency left. The pictures are made in memory and encoded by Qt's own writers; but for one
 * ready-made broken JPEG, damaged input is such a file with bytes cut off or overwritten. The
 * bytes go to decode, whose empty optional means that the picture was refused; a picture already
 * in memory goes to fit instead.
 */
#include "platform/devices/PhotoFile.h"

#include "support/BrokenPictures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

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
    // The length is given because the text begins with a null byte and would otherwise count as
    // empty. The end marker is the file's last two bytes, so size - 2 puts the zeros just before
    // it.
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
        // Not damaged, but framed it would be 720 high and 14.4 million long.
        {"a strip a pixel high", encoded(pattern({20000, 1}), "PNG"), false},
        {"a JPEG's first scan bytes overwritten",
         jpg.left(jpg.indexOf("\xff\xda") + 20) + QByteArray(200, '\xff') +
             jpg.mid(jpg.indexOf("\xff\xda") + 220),
         false},
    };
    for (const auto& c : cases) {
        const auto decoded = platform::PhotoFile::decode(c.bytes, 720);
        EXPECT_EQ(decoded.has_value(), c.decodes) << c.what;
        // The check above is an EXPECT, so one wrong case does not hide the later ones. upright
        // stays 400 by 300, the picture's own size, though decode is given 720.
        if (decoded) {
            EXPECT_EQ(decoded->upright, QSize(400, 300)) << c.what;
        }
    }
}

TEST(PhotoFile, ClearPartsOfAPictureComeOutWhiteAsInTheJpegItIsSharedAs) {
    QImage clear(720, 720, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // The painter is a temporary, so painting ends with this statement, before the image is
    // encoded.
    QPainter(&clear).fillRect(360, 0, 360, 720, QColor(200, 40, 30, 128)); // half seen through
    const auto decoded = platform::PhotoFile::decode(encoded(clear, "PNG"), 720);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->image.pixelColor(100, 100), QColor(Qt::white));
    const QColor half = decoded->image.pixelColor(500, 100);
    EXPECT_EQ(half.alpha(), 255);
    // Alpha 128 of 255 over white is about an even mix: red gives (200 + 255) / 2 = 227 and green
    // (40 + 255) / 2 = 147, with 2 levels left for rounding.
    EXPECT_NEAR(half.red(), (200 + 255) / 2, 2);
    EXPECT_NEAR(half.green(), (40 + 255) / 2, 2);
    // A shot handed over in memory is made opaque the same way.
    const auto fitted = platform::PhotoFile::fit(clear, 360);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->image.pixelColor(50, 50), QColor(Qt::white));
}
