#pragma once

#include "platform/scene/Clip.h"

#include <QColor>
#include <QTextDocument>

#include <memory>

namespace platform {

struct TextStyle {
    QString face = QStringLiteral("Arial Unicode MS");
    double size = 16; // pixels
    bool bold = false;
    QColor color = Qt::black;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false; // several lines within the field's width
    bool operator==(const TextStyle&) const = default;
};

// A text in a field of fixed size: plain text or the app's rich markup, one line unless it
// wraps, drawn inside the field and shifted left by the horizontal scroll.
class TextField : public Clip {
    Q_OBJECT
public:
    TextField(Clip* parent, const QString& name, const TextStyle& style, const QRectF& field);

    void setText(const QString& plain);
    void setHtmlText(const QString& markup);
    // A plain text in the given size, or as many pixels smaller, down to minSize, as it takes
    // to fit the field's width: smaller rather than cut. The size is found when the text is
    // first measured or drawn.
    void setTextToFit(const QString& plain, double size, double minSize);
    // As a reader sees it.
    QString text() const { return plain_; }
    const QString& htmlText() const { return markup_; }
    // With the size a text to fit has come to.
    const TextStyle& style() const;
    void setStyle(const TextStyle& s);

    // Width of the laid-out text, and of the field.
    double textWidth() const;
    double textHeight() const;
    const QRectF& field() const { return field_; }
    // The laid-out text, for reading where its glyphs fall; null while the field is empty.
    const QTextDocument* document() const;
    // What the screen shows: a plain line too long for its field, and not scrolled, is cut
    // with "…" rather than at a letter.
    QString shownText() const;
    // Where the text is drawn, within the field.
    QRectF textRect() const;
    void setField(const QRectF& r);
    double scrollH() const { return scrollH_; }
    void setScrollH(double px);

    QRectF boundingRect() const override { return field_; }
    QRectF hitArea() const override;
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    void relayout();
    void ensureLayout() const;
    void layOutDocument() const;
    // A change of the text, style or field after setTextToFit: the size is found first, for
    // the field and text it was set for.
    void settleFit() const;
    // The line as cut to the field, or null when it fits.
    const QTextDocument* cutLine() const;
    // Where a document's top left is drawn in the field.
    QPointF origin(const QTextDocument& doc) const;

    // Its size changes when a text to fit is laid out.
    mutable TextStyle style_;
    struct Fit {
        double from = 0, min = 0; // from 0: no text to fit
        mutable bool pending = false;
    } fit_;
    QRectF field_;
    QString plain_, markup_;
    bool rich_ = false;
    double scrollH_ = 0;
    mutable bool stale_ = true;
    mutable std::unique_ptr<QTextDocument> doc_, cut_;
};

} // namespace platform
