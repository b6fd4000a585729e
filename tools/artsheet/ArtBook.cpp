/*
 * Loads SVG art by name and draws it with a QPainter, collecting problems as text instead of
 * stopping. Both drawing methods go through renderer(), which remembers its results, so a file is
 * parsed once for drawing however often it is used; frames() reads the file separately on each
 * call.
 */
#include "ArtBook.h"

#include "SvgFrames.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

ArtBook::ArtBook(QString prefix) : prefix_(std::move(prefix)) {}

ArtBook::~ArtBook() = default;

// The book keeps ownership. Entries are never removed, so the pointer stays valid as long as the
// book does.
QSvgRenderer* ArtBook::renderer(const QString& name) {
    if (auto found = renderers_.find(name); found != renderers_.end())
        return found.value().get();
    const QString path = prefix_ + name + QStringLiteral(".svg");
    std::shared_ptr<QSvgRenderer> loaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors_ << QStringLiteral("cannot read %1").arg(path);
    } else {
        loaded = std::make_shared<QSvgRenderer>(file.readAll());
        if (!loaded->isValid()) {
            errors_ << QStringLiteral("%1 is not valid SVG").arg(path);
            loaded.reset();
        }
    }
    // A failed load is remembered too, so each missing file is reported once.
    renderers_.insert(name, loaded);
    return loaded.get();
}

QStringList ArtBook::frames(const QString& name) {
    const QString path = prefix_ + name + QStringLiteral(".svg");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors_ << QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    QString problem;
    const QStringList ids = SvgFrames::ids(file.readAll(), &problem);
    if (!problem.isEmpty())
        errors_ << QStringLiteral("%1: %2").arg(path, problem);
    else if (ids.isEmpty())
        errors_ << QStringLiteral("%1 has no frames").arg(path);
    return ids;
}

void ArtBook::drawFile(QPainter& p, const QString& name, QPointF at, qreal rotation, qreal scale) {
    QSvgRenderer* svg = renderer(name);
    if (!svg)
        return;
    p.save();
    // Painter transforms act on the art in reverse order: it is scaled, then turned, then moved,
    // so its origin lands exactly on `at`.
    p.translate(at);
    p.rotate(rotation);
    p.scale(scale, scale);
    // Drawing the viewBox onto itself keeps one file unit equal to one painter unit before
    // scaling.
    svg->render(&p, svg->viewBoxF());
    p.restore();
}

void ArtBook::drawFrame(QPainter& p, const QString& name, const QString& frame, QPointF at,
                        qreal scale) {
    QSvgRenderer* svg = renderer(name);
    if (!svg)
        return;
    if (!svg->elementExists(frame)) {
        const QString note = QStringLiteral("%1.svg has no frame \"%2\"").arg(name, frame);
        // One frame may be drawn many times, at several sizes, so its absence is noted once.
        if (!errors_.contains(note))
            errors_ << note;
        return;
    }
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    // Mapping the element's bounds onto themselves keeps it at its own coordinates.
    svg->render(&p, frame, svg->boundsOnElement(frame));
    p.restore();
}
