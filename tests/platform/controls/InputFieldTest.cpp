#include "platform/controls/InputField.h"
#include "platform/scene/Stage.h"
#include "platform/scene/StageView.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

// What the input method asks the window's focus object.
QVariant askView(QWidget& view, Qt::InputMethodQuery q) {
    QInputMethodQueryEvent e(q);
    QCoreApplication::sendEvent(&view, &e);
    return e.value(q);
}

struct Field {
    Field() {
        field->setRestriction(platform::InputRestriction("A-Z a-z ,"));
        field->on("change", {this, "count"}, [this](platform::Event&) { ++changes; });
    }
    void key(int code, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, code, mods, text);
        QCoreApplication::sendEvent(&view, &e);
    }
    void compose(const QString& committed, const QString& preedit = {}) {
        QInputMethodEvent e(preedit, {});
        e.setCommitString(committed);
        QCoreApplication::sendEvent(&view, &e);
    }
    QVariant query(Qt::InputMethodQuery q) { return askView(view, q); }

    platform::VirtualClock clock;
    platform::Stage stage{clock};
    platform::Clip* root = new platform::Clip(stage, "root");
    platform::InputField* field = new platform::InputField(
        root, "field", {.size = 20, .align = Qt::AlignCenter}, QRectF(-100, -15, 200, 30), Qt::red);
    platform::StageView view{stage, QSize(480, 800)};
    int changes = 0;
};

} // namespace

// Keys, pasting and an input method all reach the focused field through its restriction.
TEST(InputField, TypedPastedAndComposedTextIsRestricted) {
    Field f;
    f.key(Qt::Key_R, "r"); // not focused yet: goes nowhere
    EXPECT_EQ(f.field->text(), "");
    f.field->focus();
    f.key(Qt::Key_R, "R");
    f.key(Qt::Key_O, "o");
    f.key(Qt::Key_1, "1");
    f.key(Qt::Key_Tab, "\t");
    EXPECT_EQ(f.field->text(), "Ro");
    QGuiApplication::clipboard()->setText("me, It4aly\n");
    f.key(Qt::Key_V, "\x16", Qt::ControlModifier);
    EXPECT_EQ(f.field->text(), "Rome, Italy");
    f.key(Qt::Key_Backspace);
    f.compose(QString::fromUtf8("y\u00e9")); // é is not in this field's charset
    EXPECT_EQ(f.field->text(), "Rome, Italy");
    EXPECT_EQ(f.changes, 5); // R, o, the paste, the deletion, the composition
    // Enter is left to the key listeners.
    bool entered = false;
    f.stage.addKeyListener({&entered, "enter"},
                           [&](platform::KeyEvent& k) { entered = k.key == platform::Key::Enter; });
    f.key(Qt::Key_Return, "\r");
    EXPECT_TRUE(entered);
    EXPECT_EQ(f.field->text(), "Rome, Italy");
    f.field->blur();
    f.key(Qt::Key_A, "a");
    EXPECT_EQ(f.field->text(), "Rome, Italy");
}

TEST(InputField, LengthIsCappedWithoutSplittingACharacter) {
    Field f;
    f.field->setRestriction(platform::InputRestriction(QString::fromUtf8("a-z \U0001F327")));
    f.field->focus();
    f.stage.typeText(QString(platform::InputField::maxLength - 1, 'a'));
    f.stage.typeText(QString::fromUtf8("\U0001F327"));
    EXPECT_EQ(f.field->text().size(), platform::InputField::maxLength - 1);
    f.field->setText(QString::fromUtf8("ab\U0001F327"));
    f.stage.deleteBackward();
    EXPECT_EQ(f.field->text(), "ab");
    f.stage.deleteBackward();
    f.stage.deleteBackward();
    f.stage.deleteBackward(); // nothing left: no change
    EXPECT_EQ(f.field->text(), "");
}

// An on-screen keyboard composes in place and then commits: what it shows and what it commits
// go through the field's charset and its cap as typed keys do, and only a commit is a change.
TEST(InputField, AnInputMethodComposesThroughTheRestrictionAndTheCap) {
    Field f;
    f.field->focus();
    const struct {
        const char* commit;
        const char* preedit;
        const char* shown;
        const char* committed;
    } steps[] = {
        {"", "Ro", "Ro", ""},
        {"", "Ro1m", "Rom", ""},      // a digit is not in the charset
        {"Rome", "", "Rome", "Rome"}, // the commit replaces the composition
        {"", ", It", "Rome, It", "Rome"},
        {"", "", "Rome", "Rome"}, // withdrawn
        {", Italy", "", "Rome, Italy", "Rome, Italy"},
        {"", "\xc3\xa9", "Rome, Italy", "Rome, Italy"}, // nothing of it allowed
    };
    int commits = 0;
    for (const auto& s : steps) {
        f.compose(QString::fromUtf8(s.commit), QString::fromUtf8(s.preedit));
        commits += *s.commit ? 1 : 0;
        EXPECT_EQ(f.field->text(), QString::fromUtf8(s.shown)) << s.commit << "|" << s.preedit;
        EXPECT_EQ(f.query(Qt::ImSurroundingText).toString(), QString::fromUtf8(s.committed));
        EXPECT_EQ(f.query(Qt::ImCursorPosition).toInt(), int(strlen(s.committed)));
    }
    EXPECT_EQ(f.changes, commits);
    // Near the cap a composition shows only what fits, and its commit keeps to the cap.
    f.field->setText(QString(platform::InputField::maxLength - 2, 'a'));
    f.compose({}, "bcd");
    EXPECT_EQ(f.field->text().size(), platform::InputField::maxLength);
    EXPECT_TRUE(f.field->text().endsWith("bc"));
    f.compose("bcd", {});
    EXPECT_EQ(f.field->text().size(), platform::InputField::maxLength);
    EXPECT_EQ(f.query(Qt::ImSurroundingText).toString(), f.field->text());
    EXPECT_EQ(f.query(Qt::ImMaximumTextLength).toInt(), platform::InputField::maxLength);
    // Without a focused field the view takes nothing.
    f.field->blur();
    f.compose("x", "y");
    EXPECT_EQ(f.field->text().size(), platform::InputField::maxLength);
}

// The view tells the input method what the focused field is: one line of plain text, with its
// caret where the field shows it; with no field focused it asks for no keyboard.
TEST(InputField, TheViewDescribesTheFocusedFieldToTheInputMethod) {
    Field f;
    f.root->setPos(240, 400);
    f.view.setVisibleArea(QRectF(0, 0, 480, 800));
    EXPECT_FALSE(f.query(Qt::ImEnabled).toBool());
    f.field->focus();
    EXPECT_TRUE(f.query(Qt::ImEnabled).toBool());
    const auto hints = Qt::InputMethodHints(f.query(Qt::ImHints).toInt());
    EXPECT_FALSE(hints & Qt::ImhMultiLine);
    EXPECT_FALSE(hints & (Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhDigitsOnly));
    f.compose("Rome");
    const QRectF caret = f.query(Qt::ImCursorRectangle).toRectF();
    const QRectF expected =
        f.view.mapFromScene(f.field->child("caret")->sceneBoundingRect()).boundingRect();
    EXPECT_EQ(caret, expected);
    EXPECT_TRUE(QRectF(f.view.rect()).contains(caret));
    EXPECT_GT(caret.left(), 240); // after the text, centred in the field
    f.field->blur();
    EXPECT_FALSE(f.query(Qt::ImEnabled).toBool());
}
