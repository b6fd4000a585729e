#include "platform/controls/InputField.h"
#include "platform/scene/Stage.h"
#include "platform/scene/StageView.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

struct Field {
    Field() {
        field->setRestriction(platform::InputRestriction("A-Z a-z ,"));
        field->on("change", {this, "count"}, [this](platform::Event&) { ++changes; });
    }
    void key(int code, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, code, mods, text);
        QCoreApplication::sendEvent(&view, &e);
    }
    void compose(const QString& committed) {
        QInputMethodEvent e;
        e.setCommitString(committed);
        QCoreApplication::sendEvent(&view, &e);
    }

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
