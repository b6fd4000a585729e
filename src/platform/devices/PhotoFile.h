#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace platform {

// Pictures in and out of files: decoding what the user picked or shot, and writing the JPEG
// that is shared.
namespace PhotoFile {
// Larger pictures are refused rather than decoded: no camera makes them, and their pixels alone
// would take gigabytes.
inline constexpr qint64 maxPixels = 120'000'000;
inline constexpr qint64 maxFileBytes = 128LL << 20;

struct Decoded {
    QImage image;  // upright, its shorter side scaled to the length asked for
    QSize upright; // the picture's own size, upright
};
// Decodes a JPEG or PNG (or any format Qt reads), turned upright as its EXIF orientation says,
// scaled smoothly so that its shorter side is `shorterSide` long. Nothing for what is not a
// picture, or is larger than maxPixels.
std::optional<Decoded> decode(const QByteArray& bytes, int shorterSide);
// The same for a file; nothing for a file that cannot be read or is larger than maxFileBytes.
std::optional<Decoded> read(const QString& path, int shorterSide);
// The same for a picture already in memory.
std::optional<Decoded> fit(const QImage& image, int shorterSide);

// The picture as JPEG bytes; empty when it cannot be encoded.
QByteArray jpeg(const QImage& image, int quality);
// Writes the bytes as the file `name` in `folder`, creating the folder when it is missing, and
// replacing any file of that name whole: a failure leaves no part of a file behind. On failure
// says why.
bool save(const QString& folder, const QString& name, const QByteArray& bytes, QString* why);
} // namespace PhotoFile

} // namespace platform
