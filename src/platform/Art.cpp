#include "platform/Art.h"

#include <QDomDocument>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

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

Art::File* Art::file(const QString& name) {
    const QString path = pathOf(name);
    if (auto it = files_.find(path); it != files_.end())
        return it->get();
    auto f = std::make_shared<File>();
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        const QByteArray data = in.readAll();
        f->renderer = std::make_unique<QSvgRenderer>(data);
        QDomDocument doc;
        if (doc.setContent(data)) {
            for (QDomElement g = doc.documentElement().firstChildElement("g"); !g.isNull();
                 g = g.nextSiblingElement("g"))
                if (g.hasAttribute("id"))
                    f->frames << g.attribute("id");
        }
    }
    if (f->renderer && !f->renderer->isValid())
        f->renderer.reset();
    files_.insert(path, f);
    return f.get();
}

bool Art::exists(const QString& name) {
    return file(name)->renderer != nullptr;
}

QRectF Art::bounds(const QString& name, const QString& element) {
    File* f = file(name);
    if (!f->renderer)
        return {};
    if (element.isEmpty())
        return f->renderer->viewBoxF();
    auto it = f->bounds.find(element);
    if (it == f->bounds.end()) {
        // boundsOnElement is in the element's parent space; our frames are top-level groups,
        // so map through the file's viewBox-to-document transform, which is the identity when
        // width and height equal the viewBox.
        QRectF r =
            f->renderer->elementExists(element) ? f->renderer->boundsOnElement(element) : QRectF();
        it = f->bounds.insert(element, r);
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

QPixmap Art::pixmap(const QString& name, const QString& element, double scale) {
    const QString key = QStringLiteral("%1#%2@%3").arg(pathOf(name), element).arg(scale, 0, 'f', 3);
    if (auto it = pixmaps_.find(key); it != pixmaps_.end())
        return *it;
    File* f = file(name);
    const QRectF b = bounds(name, element);
    QPixmap pm;
    if (f->renderer && !b.isEmpty()) {
        // Whole device pixels, filled edge to edge: a solid shape gives a solid picture
        // (no half-covered last row), which draws as a copy.
        const QSize size(std::max(1, qRound(b.width() * scale)),
                         std::max(1, qRound(b.height() * scale)));
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (element.isEmpty())
            f->renderer->render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        else
            f->renderer->render(&p, element, QRectF(QPointF(0, 0), QSizeF(size)));
        p.end();
        // A picture without any transparent pixel is copied, not blended, when drawn.
        if (isOpaque(img))
            img.reinterpretAsFormat(QImage::Format_RGB32);
        pm = QPixmap::fromImage(std::move(img));
    }
    pixmaps_.insert(key, pm);
    return pm;
}

} // namespace platform
