#pragma once

#include "platform/io/Clock.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>

namespace platform {

// Pictures drawn from the art, kept in a folder between runs, so that a later start copies
// them instead of parsing and drawing their SVG again. Each file holds the key it was written
// under and is used only for that key and that size; a file that does not match, or is cut
// short, counts as absent and is written again. The folder is kept under a size: past it,
// the pictures written longest ago go first.
//
// A picture drawn at one scale after another (one that grows or shrinks) is not written
// again while it moves: only its first drawing of such a run is kept.
class ArtCache {
public:
    ArtCache(QString folder, const Clock& clock, qint64 maxBytes = qint64(64) << 20);

    // Drawings of one picture closer together than this, at another scale, are a movement.
    static constexpr qint64 movingMs = 1000;

    // Fills `into`, a 32-bit picture of the size asked for, from the copy kept under key and
    // gives it that copy's format; false when there is none that matches.
    bool read(const QByteArray& key, QImage& into) const;
    // Keeps a 32-bit image under key: a drawing of `picture` (its art, element and part), at
    // the scale and size the key names. An image that cannot be written is not kept.
    void write(const QByteArray& picture, const QByteArray& key, const QImage& image);

    // Whether a picture of that size is kept under key, without reading its pixels.
    bool holds(const QByteArray& key, QSize size) const;

    // A picture written a band of rows at a time, from the top, so that only a band of it is
    // ever in memory. Nothing is kept under its key until finish(); one given up half-way is
    // removed.
    class Writing {
    public:
        ~Writing();
        // The next rows, from a 32-bit image as wide as the picture; false once a write failed.
        bool append(const QImage& rows);
        // Kept under its key in the format given, once every row has come.
        bool finish(QImage::Format format);

    private:
        friend class ArtCache;
        Writing(ArtCache& cache, QString path, QSize size);
        void giveUp();
        ArtCache& cache_;
        QString path_;
        QSize size_;
        int rows_ = 0;
        std::unique_ptr<QFile> out_;
    };
    // A writing of a picture of that size under key; null when the folder cannot be written.
    std::unique_ptr<Writing> begin(const QByteArray& key, QSize size);

private:
    struct Drawn {
        QByteArray key;
        qint64 at = 0;
    };
    QString pathOf(const QByteArray& key) const;
    void trim();
    void kept(qint64 fileBytes);

    QString folder_;
    const Clock& clock_;
    qint64 maxBytes_;
    qint64 bytes_ = -1;                  // what the folder holds, counted on the first write
    QHash<QByteArray, Drawn> lastDrawn_; // by picture
};

} // namespace platform
