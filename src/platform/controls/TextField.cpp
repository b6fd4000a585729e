#include "platform/controls/TextField.h"

#include "platform/drawing/Fonts.h"
#include "platform/drawing/Markup.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <utility>

namespace platform {

TextField::TextField(Clip* parent, const QString& name, const TextStyle& style, const QRectF& field)
    : Clip(parent, name), style_(style), field_(field) {
    setFlag(ItemHasNoContents, false);
    // Laying out and drawing rich text costs far more than copying a cached picture of it.
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    // Every text reads as what it shows.
    setAccessible({.role = QAccessible::StaticText, .name = [this] { return text(); }});
    relayout();
}

void TextField::setTextToFit(const QString& plain, double size, double minSize) {
    if (!rich_ && plain == plain_ && fit_.from == size && fit_.min == minSize)
        return; // fitted already, or about to be
    rich_ = false;
    markup_ = plain.toHtmlEscaped();
    plain_ = plain;
    style_.size = size;
    fit_ = {.from = size, .min = minSize, .pending = true};
    relayout();
}

const TextStyle& TextField::style() const {
    settleFit();
    return style_;
}

void TextField::settleFit() const {
    if (fit_.pending)
        ensureLayout();
}

void TextField::setText(const QString& plain) {
    settleFit();
    if (!rich_ && plain == plain_)
        return; // the same text again: nothing to lay out or repaint
    fit_.from = 0;
    rich_ = false;
    markup_ = plain.toHtmlEscaped();
    plain_ = plain;
    relayout();
}

void TextField::setHtmlText(const QString& markup) {
    settleFit();
    if (rich_ && markup == markup_)
        return;
    fit_.from = 0;
    rich_ = true;
    markup_ = markup;
    plain_ = Markup::toPlainText(markup);
    relayout();
}

void TextField::setStyle(const TextStyle& s) {
    settleFit();
    if (s == style_)
        return;
    // A size set from outside is kept as it is: the text is no longer fitted.
    fit_.from = 0;
    style_ = s;
    relayout();
}

void TextField::setField(const QRectF& r) {
    if (r == field_)
        return;
    settleFit();
    fit_.from = 0; // fitted to the old width
    prepareGeometryChange();
    field_ = r;
    // One line is laid out at its own width and placed in the field when drawn: only a text
    // that wraps depends on the field's size.
    if (style_.wrap)
        relayout();
    else
        update();
}

void TextField::setScrollH(double px) {
    if (px == scrollH_)
        return;
    scrollH_ = px;
    update();
}

double TextField::textWidth() const {
    ensureLayout();
    return doc_ ? doc_->idealWidth() : 0;
}
double TextField::textHeight() const {
    ensureLayout();
    return doc_ ? doc_->size().height() : 0;
}

const QTextDocument* TextField::document() const {
    ensureLayout();
    return doc_.get();
}

const QTextDocument* TextField::cutLine() const {
    ensureLayout();
    if (!doc_ || rich_ || style_.wrap || scrollH_ != 0 || doc_->idealWidth() <= field_.width())
        return nullptr;
    const QString cut =
        QFontMetricsF(doc_->defaultFont()).elidedText(plain_, Qt::ElideRight, field_.width());
    if (!cut_) {
        cut_ = std::make_unique<QTextDocument>();
        cut_->setDocumentMargin(0);
        cut_->setUndoRedoEnabled(false);
    }
    if (cut_->toPlainText() != cut || cut_->defaultFont() != doc_->defaultFont()) {
        cut_->setDefaultFont(doc_->defaultFont());
        cut_->setDefaultTextOption(doc_->defaultTextOption());
        cut_->setPlainText(cut);
        cut_->setTextWidth(-1);
        cut_->setTextWidth(cut_->idealWidth());
    }
    return cut_.get();
}

QString TextField::shownText() const {
    const QTextDocument* cut = cutLine();
    return cut ? cut->toPlainText() : plain_;
}

QPointF TextField::origin(const QTextDocument& doc) const {
    double x = field_.left();
    if (!style_.wrap) {
        const double spare = field_.width() - doc.idealWidth();
        if (style_.align & Qt::AlignHCenter)
            x += spare / 2;
        else if (style_.align & Qt::AlignRight)
            x += spare;
        if (spare < 0 && !(style_.align & Qt::AlignLeft))
            x = field_.left(); // overflow: start
    }
    double y = field_.top();
    if (style_.align & Qt::AlignVCenter)
        y += (field_.height() - doc.size().height()) / 2;
    else if (style_.align & Qt::AlignBottom)
        y += field_.height() - doc.size().height();
    return {x - scrollH_, y};
}

QRectF TextField::textRect() const {
    ensureLayout();
    if (!doc_ || plain_.isEmpty())
        return {};
    const QTextDocument* cut = cutLine();
    const QTextDocument* doc = cut ? cut : doc_.get();
    const QPointF at = origin(*doc);
    double left = 0, width = doc->idealWidth();
    if (style_.wrap) {
        // The widest line, where the alignment puts it.
        width = std::min(width, field_.width());
        if (style_.align & Qt::AlignHCenter)
            left = (field_.width() - width) / 2;
        else if (style_.align & Qt::AlignRight)
            left = field_.width() - width;
    }
    return QRectF(at.x() + left, at.y(), width, doc->size().height()).intersected(field_);
}

QRectF TextField::hitArea() const {
    const QRectF explicitArea = Clip::hitArea();
    return explicitArea.isEmpty() ? field_ : explicitArea;
}

void TextField::relayout() {
    // Laid out when it is first measured or drawn: a field of a page that is not open, or one
    // given several texts before it is shown, costs nothing more until then.
    stale_ = true;
    update();
}

void TextField::ensureLayout() const {
    if (!stale_)
        return;
    stale_ = false;
    const bool fitting = std::exchange(fit_.pending, false);
    if (!doc_) {
        // Many fields wait empty for their first text (the rows of a list, for one): their
        // documents are made when there is something to lay out.
        if (plain_.isEmpty())
            return;
        doc_ = std::make_unique<QTextDocument>();
        doc_->setDocumentMargin(0);
        doc_->setUndoRedoEnabled(false);
    }
    Fonts::cover(plain_);
    layOutDocument();
    while (fitting && doc_->idealWidth() > field_.width() && style_.size > fit_.min) {
        style_.size -= 1;
        layOutDocument();
    }
}

void TextField::layOutDocument() const {
    doc_->setDefaultFont(Fonts::font(style_.face, style_.size, style_.bold));
    doc_->setDefaultStyleSheet(QStringLiteral("body { color: %1; }").arg(style_.color.name()));
    // The direction of a paragraph is that of its first letter, so that a line mixing numbers
    // and Arabic words reads as one right-to-left line; the alignment stays the field's own.
    QTextOption opt((style_.align & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
    opt.setTextDirection(Qt::LayoutDirectionAuto);
    opt.setWrapMode(style_.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    doc_->setDefaultTextOption(opt);
    // Re-apply the content so that the default font and colour reach it.
    if (rich_)
        doc_->setHtml(Markup::toQtHtml(markup_));
    else
        doc_->setPlainText(plain_);
    doc_->setTextWidth(style_.wrap ? field_.width() : -1);
    if (!style_.wrap) {
        // One line: lay it out at its own width, then align it within the field ourselves.
        doc_->setTextWidth(doc_->idealWidth());
    }
}

void TextField::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    if (plain_.isEmpty())
        return;
    ensureLayout();
    const QTextDocument* cut = cutLine();
    const QTextDocument* doc = cut ? cut : doc_.get();
    p->save();
    p->setClipRect(field_, Qt::IntersectClip);
    p->translate(origin(*doc));
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, style_.color);
    doc->documentLayout()->draw(p, ctx);
    p->restore();
}

} // namespace platform
