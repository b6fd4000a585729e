#pragma once

#include "platform/controls/InputRestriction.h"
#include "platform/controls/TextField.h"
#include "platform/scene/Stage.h"

namespace platform {

class Panel;

// The editable variant of a text field: one line that takes typed, pasted and composed text
// while it has the focus, each through its restriction, and shows a caret at the end of the
// text. Raises "change" after every change made by the user. Text that an input method is
// still composing is shown after the committed text, restricted and capped the same way, and
// raises nothing until it is committed.
class InputField : public TextField, public TextInput {
    Q_OBJECT
public:
    InputField(Clip* parent, const QString& name, const TextStyle& style, const QRectF& field,
               const QColor& caretColor);
    ~InputField() override;

    // Longer texts are cut: no city name comes near it.
    static constexpr int maxLength = 80;

    void setRestriction(const InputRestriction& restriction) { restriction_ = restriction; }
    const InputRestriction& restriction() const { return restriction_; }

    // Text set by the app, not typed: not restricted, raises nothing.
    void setText(const QString& plain);

    void focus();
    void blur();
    bool focused() const { return stage().textInput() == this; }

    void insertText(const QString& text) override;
    void deleteBackward() override;
    void setPreedit(const QString& text) override;
    QString committedText() const override;
    int maximumLength() const override { return maxLength; }
    QRectF caretRect() const override;

private:
    void changed(const QString& text);
    // What of `more` fits after `base` within the cap, never cutting a character in two.
    static QString fitting(const QString& base, const QString& more);
    // Keeps the end of the text, and the caret after it, in sight.
    void followEnd();

    InputRestriction restriction_;
    Panel* caret_;
    qsizetype preeditLength_ = 0; // the end of the shown text that is being composed
};

} // namespace platform
