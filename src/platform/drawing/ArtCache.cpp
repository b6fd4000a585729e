/*
 * Stores drawn 32-bit pictures as files in one folder and copies them back for the same key and
 * size. A hash of the key names the file, and reading compares the header, the file's length and
 * the stored key before it takes any pixels. Whole images and banded drawings are written the same
 * way: begin() opens a temporary file, append() adds rows from the top, and finish() fills in the
 * format and renames the file into place. A writing that ends earlier removes its temporary file.
 * Finished files add to a byte count that sets off trimming.
 */
#include "platform/drawing/ArtCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// A file: this header, the key, then the rows of pixels without padding.
struct Header {
    // Written as it lies in memory: 8 + 4 * 4 = 24 bytes. A 100 x 50 picture under a 40-byte key
    // thus takes 24 + 40 + 20000 = 20064 bytes, the exact length a reader asks for.
    char magic[8];
    quint32 width;
    quint32 height;
    quint32 format;
    quint32 keyLength;
};
constexpr char magic[8] = {'B', 'V', 'T', 'A', 'R', 'T', '1', '\n'};
constexpr char suffix[] = ".art";

// The pattern leaves out names ending in ".art.new", so a picture still being written is neither
// counted nor trimmed.
QFileInfoList keptFiles(const QString& folder, QDir::SortFlags order = QDir::NoSort) {
    return QDir(folder).entryInfoList({QLatin1Char('*') + QLatin1String(suffix)}, QDir::Files,
                                      order);
}

bool keptFormat(quint32 format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

ArtCache::ArtCache(QString folder, const Clock& clock, qint64 maxBytes)
    : folder_(std::move(folder)), clock_(clock), maxBytes_(maxBytes) {}

// Hashing gives a file name of fixed length whatever bytes the key holds. The key itself is stored
// in the file and compared there, so a shared hash cannot bring up another picture.
QString ArtCache::pathOf(const QByteArray& key) const {
    return folder_ + QLatin1Char('/') +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) +
           QLatin1String(suffix);
}

bool ArtCache::read(const QByteArray& key, QImage& into) const {
    if (into.isNull() || into.depth() != 32)
        return false;
    QFile in(pathOf(key));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    Header h{};
    const qint64 row = qint64(into.width()) * 4;
    if (in.read(reinterpret_cast<char*>(&h), sizeof h) != qint64(sizeof h) ||
        std::memcmp(h.magic, magic, sizeof magic) != 0 || h.width != quint32(into.width()) ||
        h.height != quint32(into.height()) || !keptFormat(h.format) ||
        h.keyLength != quint32(key.size()) ||
        in.size() != qint64(sizeof h) + key.size() + row * into.height() ||
        in.read(key.size()) != key)
        return false;
    // Without padding in the image one read fills it; otherwise each row goes to its own scan
    // line. A read that fails here can leave some pixels already overwritten.
    if (into.bytesPerLine() == row) {
        if (in.read(reinterpret_cast<char*>(into.bits()), row * into.height()) !=
            row * into.height())
            return false;
    } else {
        for (int y = 0; y < into.height(); ++y)
            if (in.read(reinterpret_cast<char*>(into.scanLine(y)), row) != row)
                return false;
    }
    // Only the format's label changes; the pixels are not converted, which works because both kept
    // formats have 32 bits.
    into.reinterpretAsFormat(QImage::Format(h.format));
    return true;
}

void ArtCache::write(const QByteArray& picture, const QByteArray& key, const QImage& image) {
    const qint64 now = clock_.now();
    const auto last = lastDrawn_.constFind(picture);
    // Worked out before the insert below, which replaces the entry. Skipped drawings renew the
    // time too: with differing keys at 0, 400, 800 and 2000 ms, the first and last are written,
    // the last coming 1200 ms after its predecessor.
    const bool moving =
        last != lastDrawn_.constEnd() && now - last->at < movingMs && last->key != key;
    lastDrawn_.insert(picture, {key, now});
    if (moving || image.isNull() || !keptFormat(image.format()))
        return;
    if (auto writing = begin(key, image.size()); writing && writing->append(image))
        writing->finish(image.format());
}

bool ArtCache::holds(const QByteArray& key, QSize size) const {
    const qint64 bytes =
        qint64(sizeof(Header)) + key.size() + qint64(size.width()) * 4 * size.height();
    QFile in(pathOf(key));
    Header h{};
    return in.size() == bytes && in.open(QIODevice::ReadOnly) &&
           in.read(reinterpret_cast<char*>(&h), sizeof h) == qint64(sizeof h) &&
           std::memcmp(h.magic, magic, sizeof magic) == 0 && h.width == quint32(size.width()) &&
           h.height == quint32(size.height()) && keptFormat(h.format) &&
           h.keyLength == quint32(key.size()) && in.read(key.size()) == key;
}

std::unique_ptr<ArtCache::Writing> ArtCache::begin(const QByteArray& key, QSize size) {
    if (size.isEmpty() || !QDir().mkpath(folder_))
        return nullptr;
    std::unique_ptr<Writing> w(new Writing(*this, pathOf(key), size));
    Header h{};
    std::memcpy(h.magic, magic, sizeof magic);
    h.width = quint32(size.width());
    h.height = quint32(size.height());
    h.format = quint32(QImage::Format_Invalid); // set by finish()
    h.keyLength = quint32(key.size());
    // Written beside its place, then put there in one step: a reader sees the old file or the
    // new one. A cache needs no flush to the disk, which would hold the screen up.
    w->out_ = std::make_unique<QFile>(w->path_ + QStringLiteral(".new"));
    if (!w->out_->open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        w->out_->write(reinterpret_cast<const char*>(&h), sizeof h) != qint64(sizeof h) ||
        w->out_->write(key) != key.size())
        return nullptr;
    return w;
}

ArtCache::Writing::Writing(ArtCache& cache, QString path, QSize size)
    : cache_(cache), path_(std::move(path)), size_(size) {}

ArtCache::Writing::~Writing() {
    giveUp();
}

// An empty out_ marks the writing as over: later calls to append() and finish() return false, and
// the destructor removes nothing.
void ArtCache::Writing::giveUp() {
    if (!out_)
        return;
    out_->close();
    out_->remove();
    out_.reset();
}

bool ArtCache::Writing::append(const QImage& rows) {
    const qint64 row = qint64(size_.width()) * 4;
    // Too many rows end the whole writing: with 90 of 100 rows in, a band of 16 is refused and the
    // temporary file goes.
    bool written = out_ && rows.depth() == 32 && rows.width() == size_.width() &&
                   rows_ + rows.height() <= size_.height();
    for (int y = 0; written && y < rows.height(); ++y)
        written = out_->write(reinterpret_cast<const char*>(rows.constScanLine(y)), row) == row;
    if (!written) {
        giveUp();
        return false;
    }
    rows_ += rows.height();
    return true;
}

bool ArtCache::Writing::finish(QImage::Format format) {
    if (!out_ || rows_ != size_.height() || !keptFormat(format)) {
        giveUp();
        return false;
    }
    const quint32 f = quint32(format);
    const qint64 bytes = out_->size();
    bool written = out_->seek(offsetof(Header, format)) &&
                   out_->write(reinterpret_cast<const char*>(&f), sizeof f) == qint64(sizeof f);
    // Closed before the error is checked, as closing sends out what is still buffered. std::rename
    // then replaces an older file of that name, which QFile::rename would refuse to do.
    out_->close();
    written = written && out_->error() == QFile::NoError &&
              std::rename(QFile::encodeName(out_->fileName()).constData(),
                          QFile::encodeName(path_).constData()) == 0;
    if (!written) {
        giveUp();
        return false;
    }
    out_.reset();
    cache_.kept(bytes);
    return true;
}

void ArtCache::kept(qint64 fileBytes) {
    // The first count lists the folder, where the new file already lies, so its size is not added
    // again.
    if (bytes_ < 0) {
        bytes_ = 0;
        for (const QFileInfo& f : keptFiles(folder_))
            bytes_ += f.size();
    } else {
        bytes_ += fileBytes;
    }
    if (bytes_ > maxBytes_)
        trim();
}

void ArtCache::trim() {
    // Down to half the bound, so that the folder is not listed again on every write.
    const QFileInfoList files = keptFiles(folder_, QDir::Time | QDir::Reversed);
    bytes_ = 0;
    for (const QFileInfo& f : files)
        bytes_ += f.size();
    for (const QFileInfo& f : files) {
        if (bytes_ <= maxBytes_ / 2)
            break;
        // A file that cannot be removed stays in the count, and the next oldest is tried.
        if (QFile::remove(f.filePath()))
            bytes_ -= f.size();
    }
}

} // namespace platform
