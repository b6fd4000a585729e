#include "platform/drawing/Art.h"

#include "platform/drawing/ArtCache.h"
#include "platform/drawing/PoolPainting.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace platform {

Art& Art::shared() {
    static Art art;
    return art;
}

QString Art::pathOf(const QString& name) {
    if (name.startsWith(':') || name.startsWith('/'))
        return name;
    return QStringLiteral(":/art/%1.svg").arg(name);
}

Art::Art() {
    // Without it, every file is read, as one outside the index is.
    if (QFile in(QStringLiteral(":/art/index")); in.open(QIODevice::ReadOnly))
        index_ = ArtIndex::decode(in.readAll(), QStringLiteral(":/art/"));
}

Art::~Art() = default;

void Art::setCache(std::unique_ptr<ArtCache> cache) {
    cache_ = std::move(cache);
}

QByteArray Art::cacheKey(File* f, const QString& element, double scale, QSize size, QRect part) {
    if (!cache_ || !f->path.startsWith(QLatin1String(":/")))
        return {};
    if (f->digest.isEmpty()) {
        // The bytes as they are stored in the binary: hashing them needs no inflating.
        const QResource res(f->path);
        if (!res.isValid() || !res.data())
            return {};
        f->digest = QCryptographicHash::hash(QByteArrayView(res.data(), res.size()),
                                             QCryptographicHash::Sha1)
                        .toHex();
    }
    // The scale to the bit, so that a picture is never taken for one of another scale.
    quint64 bits;
    static_assert(sizeof bits == sizeof scale);
    std::memcpy(&bits, &scale, sizeof bits);
    return QStringLiteral("%1 %2 #%3 @%4 %5x%6 [%7,%8 %9x%10]")
        .arg(f->path, QString::fromLatin1(f->digest), element, QString::number(bits, 16))
        .arg(size.width())
        .arg(size.height())
        .arg(part.x())
        .arg(part.y())
        .arg(part.width())
        .arg(part.height())
        .toUtf8();
}

Art::File* Art::file(const QString& name) {
    const QString path = pathOf(name);
    if (auto it = files_.find(path); it != files_.end())
        return it->get();
    auto f = std::make_shared<File>();
    f->path = path;
    std::optional<ArtIndex::Outline> outline;
    if (auto known = index_.constFind(path); known != index_.constEnd()) {
        outline = *known;
    } else if (QFile in(path); in.open(QIODevice::ReadOnly)) {
        // Only the root and its top-level groups are read here: a picture's place and its
        // frames. The drawing itself is parsed when it is first drawn or an element measured.
        f->data = in.readAll();
        outline = ArtIndex::outline(f->data);
        if (!outline)
            f->data.clear();
    }
    if (outline) {
        f->valid = true;
        f->viewBox = outline->viewBox;
        f->frames = std::move(outline->frames);
        f->bounds = std::move(outline->bounds);
    }
    files_.insert(path, f);
    return f.get();
}

QSvgRenderer* Art::renderer(File* f) {
    if (!f->valid)
        return nullptr;
    if (!f->renderer) {
        if (f->data.isEmpty()) {
            QFile in(f->path);
            if (in.open(QIODevice::ReadOnly))
                f->data = in.readAll();
        }
        f->renderer = std::make_unique<QSvgRenderer>(f->data);
        f->data.clear(); // the renderer keeps the parsed drawing, not the text
        if (!f->renderer->isValid()) {
            f->valid = false;
            return nullptr;
        }
    }
    return f->renderer.get();
}

bool Art::exists(const QString& name) {
    return file(name)->valid;
}

QRectF Art::bounds(const QString& name, const QString& element) {
    File* f = file(name);
    if (!f->valid)
        return {};
    if (element.isEmpty() && f->viewBox)
        return *f->viewBox;
    if (auto known = f->bounds.constFind(element);
        !element.isEmpty() && known != f->bounds.constEnd())
        return *known;
    QSvgRenderer* r = renderer(f);
    if (!r)
        return {};
    if (element.isEmpty())
        return r->viewBoxF();
    auto it = f->bounds.find(element);
    if (it == f->bounds.end()) {
        // boundsOnElement is in the element's parent space; our frames are top-level groups,
        // so map through the file's viewBox-to-document transform, which is the identity when
        // width and height equal the viewBox.
        QRectF box = r->elementExists(element) ? r->boundsOnElement(element) : QRectF();
        it = f->bounds.insert(element, box);
    }
    return *it;
}

QStringList Art::frames(const QString& name) {
    return file(name)->frames;
}

namespace {

bool isOpaque(const QImage& img) {
    if (!img.hasAlphaChannel())
        return true;
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QRgb all = 0xff000000;
        for (int x = 0; x < w; ++x)
            all &= line[x];
        if (qAlpha(all) != 255)
            return false;
    }
    return true;
}

} // namespace

QString Art::keyOf(const QString& name, const QString& element, double scale) {
    return QStringLiteral("%1#%2@%3").arg(pathOf(name), element).arg(scale, 0, 'f', 3);
}

QPixmap Art::pixmap(const QString& name, const QString& element, double scale) {
    const QString key = keyOf(name, element, scale);
    if (auto it = pixmaps_.find(key); it != pixmaps_.end())
        return *it;
    QImage img = image(name, element, scale);
    QPixmap pm = img.isNull() ? QPixmap() : QPixmap::fromImage(std::move(img));
    pixmaps_.insert(key, pm);
    return pm;
}

namespace {

// The opaque run of a row through column x: [left, right], or left > right when the pixel at
// x is not opaque.
std::pair<int, int> opaqueRun(const QImage& img, int y, int x) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    if (qAlpha(line[x]) != 255)
        return {1, 0};
    int left = x, right = x;
    while (left > 0 && qAlpha(line[left - 1]) == 255)
        --left;
    while (right < img.width() - 1 && qAlpha(line[right + 1]) == 255)
        ++right;
    return {left, right};
}

// The middle row's opaque run, and every row around it whose run holds it.
QRect opaqueBand(const QImage& img) {
    if (img.isNull() || !img.hasAlphaChannel())
        return img.rect();
    const int x = img.width() / 2, middle = img.height() / 2;
    const auto [left, right] = opaqueRun(img, middle, x);
    if (left > right)
        return {};
    const auto holds = [&, left = left, right = right](int y) {
        const auto [l, r] = opaqueRun(img, y, x);
        return l <= left && r >= right;
    };
    int top = middle, bottom = middle;
    while (top > 0 && holds(top - 1))
        --top;
    while (bottom < img.height() - 1 && holds(bottom + 1))
        ++bottom;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

QRect Art::opaqueArea(const QString& name, const QString& element, double scale) {
    const QString key = keyOf(name, element, scale);
    if (auto it = opaqueAreas_.constFind(key); it != opaqueAreas_.constEnd())
        return *it;
    const QRect area = opaqueBand(pixmap(name, element, scale).toImage());
    opaqueAreas_.insert(key, area);
    return area;
}

void Art::forget(const QString& name, const QString& element) {
    const QString prefix = QStringLiteral("%1#%2@").arg(pathOf(name), element);
    for (auto it = pixmaps_.begin(); it != pixmaps_.end();)
        it = it.key().startsWith(prefix) ? pixmaps_.erase(it) : std::next(it);
}

QSize Art::pixelSize(const QString& name, const QString& element, double scale) {
    const QRectF b = bounds(name, element);
    if (b.isEmpty())
        return {};
    // Whole device pixels, filled edge to edge: a solid shape gives a solid picture (no
    // half-covered last row), which draws as a copy.
    return {std::max(1, qRound(b.width() * scale)), std::max(1, qRound(b.height() * scale))};
}

namespace {

// The picture moved by -at, so that the device pixel `at` of the whole picture is the image's
// top left: a part is drawn into an image of its own size, with nothing around it.
void draw(QSvgRenderer& renderer, const QString& element, QSize size, QImage& into, QPoint at) {
    paintInPool([&] {
        QPainter p(&into);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.translate(-at);
        if (element.isEmpty())
            renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        else
            renderer.render(&p, element, QRectF(QPointF(0, 0), QSizeF(size)));
    });
}

// A large picture is copied onto the screen's buffer row after row. Where the two buffers
// start at nearly the same place within a memory page, the processor takes each load for one
// of the stores just made (4K aliasing) and the copy runs several times slower. The screen's
// buffers start on a page (shared memory) or just after one (a large allocation of its own),
// so a large picture's pixels start half a page in.
QImage pictureBuffer(QSize size) {
    constexpr qsizetype page = 4096, small = 64 * 1024;
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    if (size.isEmpty() ||
        size.height() > (std::numeric_limits<qsizetype>::max() - 2 * page) / bytesPerLine ||
        bytesPerLine * size.height() < small)
        return QImage(size, QImage::Format_ARGB32_Premultiplied);
    const qsizetype bytes = bytesPerLine * size.height() + page / 2;
    void* block = std::aligned_alloc(page, size_t((bytes + page - 1) / page * page));
    if (!block)
        return {};
    return QImage(
        static_cast<uchar*>(block) + page / 2, size.width(), size.height(), bytesPerLine,
        QImage::Format_ARGB32_Premultiplied, [](void* b) { std::free(b); }, block);
}

// A part of a picture, in a buffer of its own placed as above.
QImage copyOf(const QImage& picture, QRect part) {
    if (picture.depth() != 32)
        return picture.copy(part);
    QImage img = pictureBuffer(part.size());
    if (img.isNull())
        return picture.copy(part);
    img.reinterpretAsFormat(picture.format());
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(img.scanLine(y), picture.constScanLine(part.y() + y) + part.x() * 4,
                    size_t(part.width()) * 4);
    return img;
}

} // namespace

QImage Art::image(const QString& name, const QString& element, double scale, QRect part) {
    File* f = file(name);
    const QSize size = pixelSize(name, element, scale);
    if (!f->valid || size.isEmpty())
        return {};
    part = part.isNull() ? QRect(QPoint(0, 0), size) : part & QRect(QPoint(0, 0), size);
    if (part.isEmpty())
        return {};
    QImage img;
    QByteArray cached; // the key of a picture drawn here, under which it is kept
    if (auto kept = pixmaps_.constFind(keyOf(name, element, scale));
        kept != pixmaps_.constEnd() && kept->size() == size) {
        // Drawn and kept already: the same pixels, without drawing the art again.
        img = part.size() == size ? kept->toImage() : copyOf(kept->toImage(), part);
    } else {
        img = pictureBuffer(part.size());
        if (img.isNull())
            return {}; // more memory than there is
        // Drawn on an earlier run: copied, with the format it was kept in, and the file is
        // not parsed for it.
        cached = cacheKey(f, element, scale, size, part);
        if (!cached.isEmpty() && cache_->read(cached, img))
            return img;
        QSvgRenderer* renderer = this->renderer(f);
        if (!renderer)
            return {};
        img.fill(Qt::transparent);
        draw(*renderer, element, size, img, part.topLeft());
    }
    // A picture without any transparent pixel is copied, not blended, when drawn.
    if (isOpaque(img))
        img.reinterpretAsFormat(QImage::Format_RGB32);
    if (!cached.isEmpty()) {
        // The same picture whatever its scale, so that one that grows is seen to move.
        const QString picture = pathOf(name) + QLatin1Char('#') + element +
                                (part.size() == size ? QString() : QStringLiteral(" part"));
        cache_->write(picture.toUtf8(), cached, img);
    }
    return img;
}

std::unique_ptr<Art::Ahead> Art::drawAhead(const QString& name, const QString& element,
                                           double scale) {
    File* f = file(name);
    const QSize size = pixelSize(name, element, scale);
    if (!f->valid || size.isEmpty() || pixmaps_.contains(keyOf(name, element, scale)))
        return nullptr;
    const QByteArray key = cacheKey(f, element, scale, size, QRect(QPoint(0, 0), size));
    if (key.isEmpty() || cache_->holds(key, size))
        return nullptr;
    auto writing = cache_->begin(key, size);
    if (!writing)
        return nullptr;
    return std::unique_ptr<Ahead>(
        new Ahead(*this, files_.value(f->path), element, size, std::move(writing)));
}

Art::Ahead::Ahead(Art& art, std::shared_ptr<File> file, QString element, QSize size,
                  std::unique_ptr<ArtCache::Writing> writing)
    : art_(art), cache_(art.cache_.get()), file_(std::move(file)), element_(std::move(element)),
      size_(size), writing_(std::move(writing)) {}

Art::Ahead::~Ahead() = default;

bool Art::Ahead::step() {
    // A quarter of a megabyte a band: well under a millisecond of a small phone's time.
    constexpr qsizetype bandBytes = 256 * 1024;
    QSvgRenderer* renderer = art_.renderer(file_.get());
    if (!writing_ || !renderer || art_.cache_.get() != cache_) {
        writing_.reset();
        return true;
    }
    const int rows = int(std::clamp<qsizetype>(bandBytes / (qsizetype(size_.width()) * 4), 1,
                                               size_.height() - next_));
    QImage band(size_.width(), rows, QImage::Format_ARGB32_Premultiplied);
    if (band.isNull()) {
        writing_.reset();
        return true;
    }
    band.fill(Qt::transparent);
    draw(*renderer, element_, size_, band, QPoint(0, next_));
    opaque_ = opaque_ && isOpaque(band);
    next_ += rows;
    if (!writing_->append(band)) {
        writing_.reset();
        return true;
    }
    if (next_ < size_.height())
        return false;
    writing_->finish(opaque_ ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    writing_.reset();
    return true;
}

} // namespace platform
