#include "platform/devices/PhotoFile.h"

#include "platform/devices/JpegCheck.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace platform::PhotoFile {

namespace {

QSize scaledTo(QSize size, int shorterSide) {
    const double s = double(shorterSide) / std::min(size.width(), size.height());
    return QSize(std::max(1, int(std::lround(size.width() * s))),
                 std::max(1, int(std::lround(size.height() * s))));
}

bool sane(QSize size) {
    return size.isValid() && !size.isEmpty() && qint64(size.width()) * size.height() <= maxPixels;
}

// Whether the picture, its shorter side scaled to the square's, is still under the cap: a strip
// one pixel high would otherwise grow to billions.
bool frameable(QSize size, int shorterSide) {
    const double s = double(shorterSide) / std::min(size.width(), size.height());
    return shorterSide > 0 && size.width() * s * (size.height() * s) <= double(maxPixels);
}

// A photo has no clear parts: where a picture has them, white shows, as in the JPEG it is shared
// as.
QImage opaque(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.end();
    return out;
}

} // namespace

std::optional<Decoded> fit(const QImage& image, int shorterSide) {
    if (image.isNull() || !sane(image.size()) || !frameable(image.size(), shorterSide))
        return std::nullopt;
    const QSize target = scaledTo(image.size(), shorterSide);
    QImage out = image.size() == target
                     ? image
                     : image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Decoded{opaque(out), image.size()};
}

std::optional<Decoded> decode(const QByteArray& bytes, int shorterSide) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!sane(stored) || !frameable(stored, shorterSide))
        return std::nullopt;
    // Qt's JPEG reader makes up the rows it cannot read; such a file is as unreadable as any.
    if (JpegCheck::looksLikeJpeg(bytes) && !JpegCheck::decodesWhole(bytes))
        return std::nullopt;
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize upright = turned ? stored.transposed() : stored;
    // A large picture is decoded straight at the size it is shown at: a JPEG then never
    // holds its full pixels in memory.
    const QSize wanted = std::min(stored.width(), stored.height()) > shorterSide
                             ? scaledTo(stored, shorterSide)
                             : stored;
    if (wanted != stored)
        reader.setScaledSize(wanted);
    QImage image = reader.read();
    // A reader that gives fewer rows, or columns, than the header says has lost some.
    const QSize made = turned ? image.size().transposed() : image.size();
    if (image.isNull() || made != wanted)
        return std::nullopt;
    std::optional<Decoded> out = fit(image, shorterSide);
    if (out)
        out->upright = upright;
    return out;
}

std::optional<Decoded> read(const QString& path, int shorterSide) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileBytes)
        return std::nullopt;
    return decode(file.readAll(), shorterSide);
}

QByteArray jpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

bool save(const QString& folder, const QString& name, const QByteArray& bytes, QString* why) {
    if (!QDir().mkpath(folder)) {
        *why = QStringLiteral("cannot make the folder ") + folder;
        return false;
    }
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly)) {
        *why = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *why = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace platform::PhotoFile
