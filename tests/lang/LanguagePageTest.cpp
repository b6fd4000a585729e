/*
 * Drives the language page of the running app with touches and keys sent to the stage, then checks
 * the radio buttons, the model, the stored preferences file and the requests sent. The fixture
 * opens the settings page and taps its languages row, so each test starts on the open language
 * page. Time moves only when a test advances the clock, which is why waits stand between opening a
 * page and touching it.
 */
#include "lang/LanguagePage.h"
#include "lang/LanguageRadioBtn.h"
#include "pages/OptionsSettings.h"
#include "pages/SettingPage.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "support/AppFixture.h"
#include "support/Screens.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// The app with the settings page and its language page open.
struct Languages : AppFixture {
    Languages() {
        clock.advance(100);
        screens(app).settingPage->entra();
        clock.advance(1000);
        // Computed only after the wait: toStage() gives where the row is at that moment, and a
        // point taken earlier could miss a page still moving in.
        const QPointF row = centre(screens(app).settingPage->optionsSettings->languagesBtn);
        stage.press(row);
        stage.release(row);
        clock.advance(1000);
    }
    LanguagePage* page() const { return screens(app).languagePage; }
    QPointF centre(platform::Clip* c) const { return c->toStage(c->hitArea().center()); }
    // The release is at the moved point, so dy is the finger's whole vertical travel.
    void press(LanguageRadioBtn* b, double dy) {
        const QPointF at = centre(b->langBtn);
        stage.press(at);
        stage.move(at + QPointF(0, dy));
        stage.release(at + QPointF(0, dy));
    }
    // Searches the page's current list at each call, so no pointer is kept across a change of
    // language. An unlisted val gives nullptr, which the callers dereference, so val must be one
    // the page shows.
    LanguageRadioBtn* button(const QString& val) const {
        for (LanguageRadioBtn* b : page()->buttons)
            if (b->val == val)
                return b;
        return nullptr;
    }
};

} // namespace

TEST(LanguagePage, SystemDefaultThenEveryLanguageOfThePack) {
    Languages f;
    ASSERT_TRUE(f.page()->isOpen());
    // The system default, first in the list, plus nine languages.
    ASSERT_EQ(f.page()->buttons.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(f.page()->buttons[i]->y(), 60.0 * double(i));
    EXPECT_EQ(f.page()->buttons[0]->val, "default");
    EXPECT_EQ(f.page()->buttons[0]->languageLabel->text(), "System Default");
    EXPECT_EQ(f.page()->buttons[0]->radioBtn->currentLabel(), "on");
    EXPECT_EQ(f.button("it")->languageLabel->text(), "Italiano");
    EXPECT_EQ(f.button("it")->radioBtn->currentLabel(), "off");
    EXPECT_LT(f.page()->slack, 0); // ten buttons are taller than the window
}

TEST(LanguagePage, ChoosingItalianMarksItAndIsStored) {
    Languages f;
    f.press(f.button("it"), 3);
    const Model& m = Model::instance();
    EXPECT_EQ(m.lang, "it");
    EXPECT_EQ(m.currLang, "it");
    ASSERT_EQ(f.page()->buttons.size(), 10u);
    EXPECT_EQ(f.button("it")->radioBtn->currentLabel(), "on");
    EXPECT_EQ(f.page()->buttons[0]->radioBtn->currentLabel(), "off");
    // The system default's own label is translated too, so the page must show its texts anew after
    // the choice.
    EXPECT_EQ(f.page()->buttons[0]->languageLabel->text(), "Lingua del sistema");
    QFile prefs(f.storage.path(Model::PREFERENCES_XML));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(prefs.readAll().contains("<lang>it</lang>"));
}

TEST(LanguagePage, AFingerThatMovesTwelveScrolls) {
    Languages f;
    f.press(f.button("de"), -12);
    EXPECT_EQ(Model::instance().lang, "default");
    // The flag is still set after the release, so the next press also shows that a finished scroll
    // does not block a later tap.
    EXPECT_TRUE(f.page()->isScroll);
    f.press(f.button("de"), -9); // within the tolerance: chosen
    EXPECT_EQ(Model::instance().lang, "de");
}

TEST(LanguagePage, TheUpdateButtonAsksTheServerAndBackDoesNotCloseThePage) {
    Languages f;
    // Opening the app may already have sent reads, so only the increase is checked.
    const int reads = f.http.count("/plemyRead.php");
    const QPointF at = f.centre(f.page()->updateBtn);
    f.stage.press(at);
    f.stage.release(at);
    EXPECT_EQ(f.http.count("/plemyRead.php"), reads + 1);
    EXPECT_TRUE(f.page()->updateBtn->playing());
    f.clock.advance(1500);
    EXPECT_FALSE(f.page()->updateBtn->playing());
    // Back closes this page, the one on top, and leaves the settings page under it.
    f.stage.keyDown(platform::Key::Back);
    EXPECT_FALSE(f.page()->isOpen());
    EXPECT_TRUE(screens(f.app).settingPage->isOpen());
    f.clock.advance(1000);
    f.page()->entra();
    f.clock.advance(1000);
    // So does a right swipe.
    f.stage.press({100, 500});
    // A travel of 200 to the right at constant height, with no move event between press and
    // release.
    f.stage.release({300, 500});
    EXPECT_FALSE(f.page()->isOpen());
}
