#include "platform/controls/InputField.h"

#include "platform/controls/Panel.h"

namespace platform {

namespace {
constexpr double caretWidth = 2;
constexpr double endRoom = 6; // between an overflowing text's end and the field's edge
} // namespace

InputField::InputField(Clip* parent, const QString& name, const TextStyle& style,
                       const QRectF& field, const QColor& caretColor)
    : TextField(parent, name, style, field) {
    const double h = style.size * 1.25;
    caret_ =
        new Panel(this, QStringLiteral("caret"), QRectF(0, -h / 2, caretWidth, h), caretColor, 1);
    caret_->setTouchTransparent();
    caret_->setVisible(false);
    followEnd();
}

InputField::~InputField() {
    if (focused())
        stage().setTextInput(nullptr);
}

void InputField::setText(const QString& plain) {
    TextField::setText(plain.left(maxLength));
    followEnd();
}

void InputField::focus() {
    stage().setTextInput(this);
    caret_->setVisible(true);
}

void InputField::blur() {
    if (focused())
        stage().setTextInput(nullptr);
    caret_->setVisible(false);
}

void InputField::insertText(const QString& typed) {
    const QString allowed = restriction_.filter(typed);
    if (allowed.isEmpty())
        return;
    QString next = text() + allowed;
    // Never cut a character in two.
    qsizetype end = std::min<qsizetype>(next.size(), maxLength);
    if (end < next.size() && end > 0 && next[end - 1].isHighSurrogate())
        --end;
    next.truncate(end);
    if (next != text())
        changed(next);
}

void InputField::deleteBackward() {
    QString next = text();
    if (next.isEmpty())
        return;
    const qsizetype cut =
        next.size() >= 2 && next.back().isLowSurrogate() && next[next.size() - 2].isHighSurrogate()
            ? 2
            : 1;
    next.chop(cut);
    changed(next);
}

void InputField::changed(const QString& text) {
    setText(text);
    dispatch(QStringLiteral("change"));
}

void InputField::followEnd() {
    const QRectF f = field();
    const double width = text().isEmpty() ? 0 : textWidth();
    double end;
    if (width + endRoom <= f.width()) {
        setScrollH(0);
        if (style().align & Qt::AlignHCenter)
            end = f.left() + (f.width() + width) / 2;
        else if (style().align & Qt::AlignRight)
            end = f.right();
        else
            end = f.left() + width;
    } else {
        // Overflowing: the text starts at the left and scrolls so that its end shows.
        setScrollH(width - f.width() + endRoom);
        end = f.right() - endRoom;
    }
    caret_->setPos(end + 1, f.center().y());
}

} // namespace platform
