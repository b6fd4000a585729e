#pragma once

#include "platform/drawing/ArtCache.h"
#include "platform/drawing/ArtIndex.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSvgRenderer;

namespace platform {

// The app's SVG art, loaded once per file. Pictures are drawn at their own coordinates: the
// viewBox of a file, or the bounds of one of its elements, give where they sit around the
// clip's origin. Rendered pixmaps are cached per device scale. What the embedded art's index
// holds of a file (its viewBox, its frames and their bounds) is taken from it; the file itself
// is read only when a picture of it is drawn that no cache holds, or another element measured.
class Art {
public:
    Art();
    ~Art();
    static Art& shared();

    // Where the pictures drawn from the embedded art are kept between runs; none by default.
    void setCache(std::unique_ptr<ArtCache> cache);

    // ":/art/NAME.svg" for a bare name.
    static QString pathOf(const QString& name);
    bool exists(const QString& name);
    // The drawing area of the whole file, or of one element when an id is given.
    QRectF bounds(const QString& name, const QString& element = {});
    // The ids of the file's top-level groups, in document order: the frames of a frame clip.
    QStringList frames(const QString& name);
    // The picture at the given device scale, covering bounds(name, element); kept.
    QPixmap pixmap(const QString& name, const QString& element, double scale);
    // The same picture, not kept (drawn afresh unless pixmap() holds it), or only the part
    // of it given in its own pixels, drawn into an image of the part's size. A part drawn
    // afresh may differ from pixmap() by a level where a gradient steps or an edge is
    // smoothed, as the painter works them out from the device pixel.
    QImage image(const QString& name, const QString& element, double scale, QRect part = {});
    QSize pixelSize(const QString& name, const QString& element, double scale);
    // The band of rows across the middle of pixmap() that is opaque from one side of its
    // middle span to the other: what the picture surely hides of anything under it, in its
    // pixels; kept.
    QRect opaqueArea(const QString& name, const QString& element, double scale);
    // Lets the kept pictures of one element go, at every scale.
    void forget(const QString& name, const QString& element);

    // A picture drawn into the cache ahead of its first showing, a band of rows at each
    // step(), so that no step holds the screen up for long and only a band is in memory.
    class Ahead;
    // Null when there is no cache, the art is not embedded, or the picture is kept already.
    std::unique_ptr<Ahead> drawAhead(const QString& name, const QString& element, double scale);

private:
    struct File {
        QString path;
        QByteArray data; // until the renderer is made; read then, for a file in the index
        bool valid = false;
        std::optional<QRectF> viewBox;
        QStringList frames;
        std::unique_ptr<QSvgRenderer> renderer; // made when first needed
        QHash<QString, QRectF> bounds;
        QByteArray digest; // of the embedded file's bytes, once a picture of it is kept
    };
    File* file(const QString& name);
    static QString keyOf(const QString& name, const QString& element, double scale);
    QSvgRenderer* renderer(File* f);
    // What a picture is kept under: nothing when there is no cache or the art is not embedded.
    QByteArray cacheKey(File* f, const QString& element, double scale, QSize size, QRect part);

    QHash<QString, ArtIndex::Outline> index_; // by path
    QHash<QString, std::shared_ptr<File>> files_;
    QHash<QString, QPixmap> pixmaps_;
    QHash<QString, QRect> opaqueAreas_;
    std::unique_ptr<ArtCache> cache_;
};

class Art::Ahead {
public:
    ~Ahead();
    // Draws the next band; true once the picture is kept, or cannot be.
    bool step();

private:
    friend class Art;
    Ahead(Art& art, std::shared_ptr<File> file, QString element, QSize size,
          std::unique_ptr<ArtCache::Writing> writing);
    Art& art_;
    const ArtCache* cache_; // written to; a cache set in its place ends the drawing
    std::shared_ptr<File> file_;
    QString element_;
    QSize size_;
    std::unique_ptr<ArtCache::Writing> writing_;
    int next_ = 0;       // the first row not drawn yet
    bool opaque_ = true; // so far
};

} // namespace platform
