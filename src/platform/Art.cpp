#include "platform/Art.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdlib>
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

namespace {

// The viewBox of the root element, when it has one of four numbers.
std::optional<QRectF> viewBoxOf(const QXmlStreamAttributes& attributes) {
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList parts =
        attributes.value(QLatin1String("viewBox")).toString().split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}

} // namespace

Art::File* Art::file(const QString& name) {
    const QString path = pathOf(name);
    if (auto it = files_.find(path); it != files_.end())
        return it->get();
    auto f = std::make_shared<File>();
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        f->data = in.readAll();
        // Only the root and its top-level groups are read here: a picture's place and its
        // frames. The drawing itself is parsed when it is first drawn or an element measured.
        QXmlStreamReader xml(f->data);
        if (xml.readNextStartElement() && xml.name() == QLatin1String("svg")) {
            f->viewBox = viewBoxOf(xml.attributes());
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("g") && xml.attributes().hasAttribute("id"))
                    f->frames << xml.attributes().value(QLatin1String("id")).toString();
                xml.skipCurrentElement();
            }
            f->valid = !xml.hasError();
        }
    }
    if (!f->valid)
        f->data.clear();
    files_.insert(path, f);
    return f.get();
}

QSvgRenderer* Art::renderer(File* f) {
    if (!f->valid)
        return nullptr;
    if (!f->renderer) {
        f->renderer = std::make_unique<QSvgRenderer>(f->data);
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

void draw(QSvgRenderer& renderer, const QString& element, QSize size, QImage& into, QRect clip) {
    QPainter p(&into);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!clip.isNull())
        p.setClipRect(clip);
    if (element.isEmpty())
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    else
        renderer.render(&p, element, QRectF(QPointF(0, 0), QSizeF(size)));
}

} // namespace

QImage Art::image(const QString& name, const QString& element, double scale, QRect part) {
    QSvgRenderer* renderer = this->renderer(file(name));
    const QSize size = pixelSize(name, element, scale);
    if (!renderer || size.isEmpty())
        return {};
    part = part.isNull() ? QRect(QPoint(0, 0), size) : part & QRect(QPoint(0, 0), size);
    if (part.isEmpty())
        return {};
    QImage img;
    if (auto kept = pixmaps_.constFind(keyOf(name, element, scale));
        kept != pixmaps_.constEnd() && kept->size() == size) {
        // Drawn and kept already: the same pixels, without drawing the art again.
        img = part.size() == size ? kept->toImage() : kept->toImage().copy(part);
    } else if (part.size() == size) {
        img = QImage(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        draw(*renderer, element, size, img, {});
    } else {
        // The whole picture's frame, clipped to the part, so that every pixel of it is worked
        // out as in the whole picture: the frame's untouched rows are pages never written.
        const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
        std::unique_ptr<uchar, decltype(&std::free)> frame(
            static_cast<uchar*>(std::calloc(size_t(bytesPerLine) * size.height(), 1)), &std::free);
        if (!frame)
            return {};
        QImage whole(frame.get(), size.width(), size.height(), bytesPerLine,
                     QImage::Format_ARGB32_Premultiplied);
        draw(*renderer, element, size, whole, part);
        img = whole.copy(part);
    }
    // A picture without any transparent pixel is copied, not blended, when drawn.
    if (isOpaque(img))
        img.reinterpretAsFormat(QImage::Format_RGB32);
    return img;
}

} // namespace platform
