#pragma once

#include <QHash>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QSvgRenderer;

// The art files as the app sees them: loaded from the resources by name and drawn around their
// own origin, a whole file at its viewBox and a frame at its element's bounds.
class ArtBook {
public:
    explicit ArtBook(QString prefix = QStringLiteral(":/art/"));
    ~ArtBook();

    // The renderer of NAME.svg, or null when it is missing or not valid SVG (then noted in
    // errors()).
    QSvgRenderer* renderer(const QString& name);
    // The frame labels of NAME.svg in document order (empty, and noted in errors(), on failure).
    QStringList frames(const QString& name);
    const QStringList& errors() const { return errors_; }

    // Draws the whole file with its origin at `at`, turned clockwise by `rotation` degrees.
    void drawFile(QPainter& p, const QString& name, QPointF at, qreal rotation = 0,
                  qreal scale = 1);
    // Draws one frame (a top-level element id) with its origin at `at`.
    void drawFrame(QPainter& p, const QString& name, const QString& frame, QPointF at,
                   qreal scale = 1);

private:
    QString prefix_;
    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers_;
    QStringList errors_;
};
