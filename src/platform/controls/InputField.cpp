/*
 * Keeps one string: the committed text, then preeditLength_ units still being composed. Typing and
 * deleting start from the committed part and go through changed(), which sets the text before
 * raising "change"; setPreedit() replaces only the tail and raises nothing. Both routes call
 * followEnd(), which scrolls the text and places the caret.
 */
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
    // The stage refers to this field as its text input, so that is withdrawn before the field
    // goes.
    if (focused())
        stage().setTextInput(nullptr);
}

void InputField::setText(const QString& plain) {
    // The new text counts as committed in full, so a running composition ends here.
    preeditLength_ = 0;
    TextField::setText(plain.left(maxLength));
    followEnd();
    if (focused())
        stage().textInputChanged();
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

QString InputField::fitting(const QString& base, const QString& more) {
    qsizetype room = std::max<qsizetype>(0, maxLength - base.size());
    if (room >= more.size())
        return more;
    // With 79 units in base and a two-unit character in more, room is 1 and would keep half of it;
    // it drops to 0 and nothing is added.
    if (room > 0 && more[room - 1].isHighSurrogate())
        --room;
    return more.left(room);
}

QString InputField::committedText() const {
    return text().left(text().size() - preeditLength_);
}

void InputField::insertText(const QString& typed) {
    const QString base = committedText();
    // Filtered before it is capped, so refused characters use up no room.
    const QString next = base + fitting(base, restriction_.filter(typed));
    if (next != base)
        changed(next);
    else if (preeditLength_ > 0)
        setText(base); // the composition is withdrawn even when nothing of the commit fits
}

void InputField::setPreedit(const QString& composing) {
    const QString base = committedText();
    const QString shown = fitting(base, restriction_.filter(composing));
    if (shown.size() == preeditLength_ && text() == base + shown)
        return;
    // Not this class's own setText(), which would notify the stage while the composition still
    // counted as committed.
    TextField::setText(base + shown);
    preeditLength_ = shown.size();
    followEnd();
    stage().textInputChanged();
}

QRectF InputField::caretRect() const {
    return caret_->sceneBoundingRect();
}

void InputField::deleteBackward() {
    // A running composition is dropped along with the last committed character; with nothing
    // committed it stays.
    QString next = committedText();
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
        // In a field 100 wide, a text of 150 scrolls by 56, so its end shows at 94, which is this
        // position.
        end = f.right() - endRoom;
    }
    caret_->setPos(end + 1, f.center().y());
}

} // namespace platform
