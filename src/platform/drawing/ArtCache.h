#pragma once

#include "platform/io/Clock.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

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

private:
    struct Drawn {
        QByteArray key;
        qint64 at = 0;
    };
    QString pathOf(const QByteArray& key) const;
    void trim();

    QString folder_;
    const Clock& clock_;
    qint64 maxBytes_;
    qint64 bytes_ = -1;                  // what the folder holds, counted on the first write
    QHash<QByteArray, Drawn> lastDrawn_; // by picture
};

} // namespace platform
