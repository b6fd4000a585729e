/*
 * Checks what assistive technology and the keyboard get from the running app. A fixture puts a
 * known weather reading on the home screen in a real view, then tests walk the accessibility tree
 * Qt exposes for that view or send key presses to it. Pages are opened and left through their own
 * methods, and time has to be settled after each change so that animations and queued Qt events
 * are done before anything is read.
 */
#include "home/Clock.h"
#include "home/Meteo.h"
#include "home/OrologioBG.h"
#include "lang/LanguagePage.h"
#include "lang/LanguageRadioBtn.h"
#include "location/PopUpMeteo.h"
#include "model/LangText.h"
#include "model/Model.h"
#include "pages/InfoPage.h"
#include "pages/MeteoServiceSM.h"
#include "pages/OptionsSettings.h"
#include "pages/SettingPage.h"
#include "photo/Camera.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/controls/Panel.h"
#include "platform/scene/AccessibleTree.h"
#include "platform/scene/SceneBounds.h"
#include "platform/scene/StageView.h"
#include "support/AppFixture.h"
#include "support/Screens.h"
#include "weather/WeatherPipeline.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QTest>

namespace {

// A copy of what a node said at the time of the walk, so it can be compared later even after the
// screen has changed.
struct Node {
    QAccessible::Role role;
    QString name;
    bool checked;
};

// The home screen after a reading, on a real view, as assistive technology walks it.
struct Spoken : AppFixture {
    // The view is shown before the reading is set, and the animation is started last and given
    // three seconds to run. The reading supplies the exact words the home screen test expects.
    Spoken() {
        clock.advance(100);
        view.setVisibleArea(app->visibleArea());
        view.show();
        Clock* face = screens(app).bg->clock;
        face->meteoTool->updateMeteo("Milan, Italy", "IT", "801", "6", "67%");
        face->conditionWords = "few clouds";
        const char* codes[] = {"800", "500", "801", "211", "804"};
        // Day labels start at index 3 and wrap round the week: 3, 4, 5, 6, 0. Temperatures rise by
        // one a day, from -3 and 7 on the first to 1 and 11 on the fifth.
        for (int i = 0; i < 5; ++i)
            face->setMeteo(i, app->weather().giornoSettLabel[(3 + i) % 7], codes[i],
                           QString::number(-3 + i), QString::number(7 + i));
        face->startAnim();
        settle(3000);
    }
    // Both halves are needed: advancing the clock runs the app's timers and frames, and processing
    // events delivers what Qt has queued meanwhile.
    void settle(int ms) {
        clock.advance(ms);
        QCoreApplication::processEvents();
    }
    // Every node under the screen, depth first.
    std::vector<Node> tree() {
        std::vector<Node> out;
        // A std::function rather than a plain lambda, so that it can call itself. The view's own
        // node is where the walk starts and is not listed.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* i) {
            for (int k = 0; k < i->childCount(); ++k) {
                QAccessibleInterface* c = i->child(k);
                out.push_back({c->role(), c->text(QAccessible::Name), c->state().checked != 0});
                walk(c);
            }
        };
        walk(QAccessible::queryAccessibleInterface(&view));
        return out;
    }
    // Walks the tree afresh on each call, so it reflects the screen as it is now. The name must
    // match in full.
    bool has(QAccessible::Role role, const QString& name) {
        const auto t = tree();
        return std::any_of(t.begin(), t.end(),
                           [&](const Node& n) { return n.role == role && n.name == name; });
    }
    // Used in failure messages, to show which names of that role were there instead.
    std::string names(QAccessible::Role role) {
        QStringList out;
        for (const Node& n : tree())
            if (n.role == role)
                out << n.name;
        return out.join(" | ").toStdString();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(&view, k, m);
        settle(1000);
    }
    // As a member of the derived fixture, the view is destroyed before the base fixture and the
    // stage it shows.
    platform::StageView view{stage, {480, 800}};
};

} // namespace

TEST(Accessibility, TheHomeScreenReadsAsAFaceWithItsControls) {
    Spoken f;
    const auto t = f.tree();
    const auto face = std::find_if(t.begin(), t.end(),
                                   [](const Node& n) { return n.role == QAccessible::Clock; });
    ASSERT_NE(face, t.end());
    EXPECT_EQ(face->name.toStdString(), "10:10, Milan, Italy, 6°c, 67%, few clouds");
    // Unlike the snapshot in `t`, this interface is live: the same pointer gives the new name once
    // the minute has moved on.
    QAccessibleInterface* clockFace =
        QAccessible::queryAccessibleInterface(screens(f.app).bg->clock);
    EXPECT_TRUE(
        clockFace->text(QAccessible::Description).startsWith("Wed: Min: -3°, Max: 7°; Thu: "))
        << clockFace->text(QAccessible::Description).toStdString();
    for (const char* name : {"Change City", "Photo page", "Menu", "Sat", "Wed"})
        EXPECT_TRUE(f.has(QAccessible::Button, name))
            << name << ": " << f.names(QAccessible::Button);
    // Nothing of the pages that are away, nor of the pop-ups that are closed.
    EXPECT_FALSE(f.has(QAccessible::Button, "Back"));
    EXPECT_FALSE(f.has(QAccessible::EditableText, "Milan, Italy"));
    // The minute moves on: the face says so.
    f.settle(60 * 1000);
    EXPECT_TRUE(clockFace->text(QAccessible::Name).startsWith("10:11, "))
        << clockFace->text(QAccessible::Name).toStdString();
    // The action is the tap: the photo page opens.
    QAccessibleInterface* share =
        QAccessible::queryAccessibleInterface(screens(f.app).bg->clock->sharelBtn);
    screens(f.app).bg->clock->active(true);
    // Goes through the accessibility action interface instead of a mouse event, as a screen reader
    // would.
    share->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    f.settle(1000);
    EXPECT_TRUE(screens(f.app).camera->isOpen());
    EXPECT_TRUE(f.has(QAccessible::Button, "Shoot Photo")) << f.names(QAccessible::Button);
    EXPECT_FALSE(f.has(QAccessible::Button, "Change City")); // under the page
}

TEST(Accessibility, EachPageSpeaksItsLanguage) {
    Spoken f;
    screens(f.app).settingPage->entra();
    f.settle(1000);
    EXPECT_TRUE(f.has(QAccessible::Button, "Weather Service, Open Weather Map"))
        << f.names(QAccessible::Button);
    EXPECT_TRUE(f.has(QAccessible::Button, "Back"));
    EXPECT_FALSE(f.has(QAccessible::Button, "Photo page"));
    // The list is kept in a variable because `metric` is an iterator into it.
    const auto t = f.tree();
    const auto metric = std::find_if(t.begin(), t.end(), [](const Node& n) {
        return n.role == QAccessible::RadioButton && n.name == "Metric";
    });
    ASSERT_NE(metric, t.end()) << f.names(QAccessible::RadioButton);
    EXPECT_TRUE(metric->checked);
    EXPECT_TRUE(f.has(QAccessible::CheckBox, LangText::text("VibrateOnTouch")));

    // The language changes while the settings page is open, and the page must speak it without
    // being reopened. The literal "Indietro" matters here: LangText::text follows the current
    // language, so comparing with it alone would also pass if nothing had been translated.
    f.app->langPacks().clickRadioLangBtnFnct("it");
    f.settle(100);
    EXPECT_TRUE(f.has(QAccessible::Button, "Indietro")) << f.names(QAccessible::Button);
    EXPECT_TRUE(f.has(QAccessible::StaticText, LangText::text("Settings")));
    EXPECT_TRUE(f.has(QAccessible::CheckBox, LangText::text("VibrateOnTouch")));

    // The language page: one radio button a language, the one in use checked.
    screens(f.app).languagePage->entra();
    f.settle(1000);
    EXPECT_TRUE(f.has(QAccessible::RadioButton, "Italiano")) << f.names(QAccessible::RadioButton);
    EXPECT_TRUE(f.has(QAccessible::Button, LangText::text("UpdateLanguage")));
    // Both pages are left, inner one first, so that the pop-up is tested over the home screen
    // itself.
    screens(f.app).languagePage->esci();
    screens(f.app).settingPage->esci();
    f.settle(1000);

    // The city chooser, a pop-up over the home screen.
    f.app->dispatch("clickMeteoTool");
    f.settle(1000);
    // The favourite control is a check box and the other two are buttons. Wrapping the literal in
    // QString compares the text, not the pointers.
    for (const char* key : {"UseGps", "Favourite", "Back"})
        EXPECT_TRUE(f.has(key == QString("Favourite") ? QAccessible::CheckBox : QAccessible::Button,
                          LangText::text(key)))
            << key << ": " << f.names(QAccessible::Button);
    EXPECT_FALSE(f.has(QAccessible::Button, LangText::text("PhotoPage")));
    screens(f.app).popUpMeteo->chiudiPopUp();
    f.settle(1000);

    // The information page.
    screens(f.app).infoPage->entra();
    f.settle(1000);
    EXPECT_TRUE(f.has(QAccessible::StaticText, LangText::text("ThisApplicationIsDevelopedBy")));
    EXPECT_TRUE(f.has(QAccessible::Button, "Indietro"));
}

TEST(Accessibility, TabReachesTheControlsOfTheTopmostScreenAndEnterActs) {
    Spoken f;
    f.key(Qt::Key_Tab);
    platform::Clip* first = f.stage.focus();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->accessibleName(), "Wed");
    platform::Clip* ring = f.app->child("focusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->visible());
    // The focus ring must enclose the whole control in scene coordinates, not merely touch it.
    EXPECT_TRUE(ring->sceneBoundingRect().contains(platform::sceneBounds(*first)));
    // All the way round, and back.
    std::vector<platform::Clip*> seen{first};
    // Tabs until focus returns to the first control; the cap of 60 entries ends the loop if it
    // never does.
    do {
        f.key(Qt::Key_Tab);
        seen.push_back(f.stage.focus());
    } while (f.stage.focus() != first && seen.size() < 60);
    EXPECT_EQ(f.stage.focus(), first);
    EXPECT_GT(seen.size(), 8u);
    f.key(Qt::Key_Tab, Qt::ShiftModifier);
    // The round trip puts the first control at both ends of `seen`, so the entry before the last
    // is the final control of the cycle. With ten controls there are eleven entries, and Shift+Tab
    // from the first must land on entry 9.
    EXPECT_EQ(f.stage.focus(), seen[seen.size() - 2]);

    // On the settings page only its controls are reached; Enter opens a row's sub-menu,
    // Space switches the vibration, Escape is still Back.
    screens(f.app).settingPage->entra();
    f.settle(1000);
    f.key(Qt::Key_Tab);
    ASSERT_NE(f.stage.focus(), nullptr);
    EXPECT_EQ(f.stage.focus()->accessibleName(), "Back");
    f.key(Qt::Key_Tab);
    EXPECT_EQ(f.stage.focus(), screens(f.app).settingPage->optionsSettings->serviceMeteoBtn);
    f.key(Qt::Key_Return);
    EXPECT_TRUE(screens(f.app).settingPage->meteoServiceSM->isOpen());
    // Escape goes back one layer at a time: the sub-menu closes and the page beneath it stays
    // open.
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(screens(f.app).settingPage->meteoServiceSM->isOpen());
    EXPECT_TRUE(screens(f.app).settingPage->isOpen());
    while (f.stage.focus() != screens(f.app).settingPage->optionsSettings->vibrateOnTouchBtn)
        f.key(Qt::Key_Tab);
    // The value is compared with what it was before, so the check holds whichever way the setting
    // started.
    const bool vibration = Model::instance().vibraMode;
    f.key(Qt::Key_Space);
    EXPECT_NE(Model::instance().vibraMode, vibration);
    // The last row lies partly below the list's window: focused, the list scrolls it in whole.
    OptionsSettings* options = screens(f.app).settingPage->optionsSettings;
    const QRectF window = screens(f.app).settingPage->maskOptions->sceneBoundingRect();
    // The button's bounds are worked out on each call, as they move when the list scrolls, while
    // the window's rectangle is taken once. The check that the button starts outside makes the
    // later success mean that focus did the scrolling.
    const auto inside = [&] { return window.contains(platform::sceneBounds(*options->rateMeBtn)); };
    ASSERT_FALSE(inside());
    while (f.stage.focus() != options->rateMeBtn)
        f.key(Qt::Key_Tab);
    // Scrolling down moves the list up, so its y falls below the resting position.
    EXPECT_LT(options->y(), OptionsSettings::homeY);
    EXPECT_TRUE(inside());
    // The language list's last button, the same way.
    screens(f.app).languagePage->entra();
    f.settle(1000);
    LanguagePage* languages = screens(f.app).languagePage;
    const QRectF list = languages->child("maskOptions")->sceneBoundingRect();
    LanguageRadioBtn* last = languages->buttons.back();
    ASSERT_FALSE(list.contains(platform::sceneBounds(*last)));
    // At most 30 presses; the check that follows reports a button that was not reached.
    for (int i = 0; i < 30 && f.stage.focus() != last; ++i)
        f.key(Qt::Key_Tab);
    EXPECT_EQ(f.stage.focus(), last);
    EXPECT_TRUE(list.contains(platform::sceneBounds(*last)));
}
