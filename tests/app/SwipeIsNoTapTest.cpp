/*
 * Puts a finger down on a control, drags it, and checks that the page reacts while the control's
 * own action does not happen. Each case opens a page in a fresh app and hands back the control;
 * the shared loop strokes from that control's centre and then runs the case's checks. Absent
 * actions are seen through the model's settings, the links opened, the requests counted and the
 * device answers still waiting. Test time is advanced by hand, so every opening and every stroke
 * is followed by a pause before anything is read.
 */
#include "lang/LanguagePage.h"
#include "lang/LanguageRadioBtn.h"
#include "location/PopUpMeteo.h"
#include "pages/InfoPage.h"
#include "pages/OptionsSettings.h"
#include "pages/SettingPage.h"
#include "pages/SocialMeteoModeSM.h"
#include "photo/Camera.h"
#include "photo/PhotoButton.h"
#include "platform/controls/InputField.h"
#include "platform/scene/SceneBounds.h"
#include "support/AppFixture.h"
#include "support/Screens.h"
#include "support/UrlRecorder.h"
#include "weather/ForecastDaily.h"

#include <QDesktopServices>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The whole app with a tracker to count page views and an opener to count links.
struct Gestures : AppFixture {
    // The tracker setting gives the app an address for its page reports. From here on, https links
    // opened through QDesktopServices go to the opener's open slot instead of a browser.
    Gestures()
        : AppFixture({480, 800}, QDateTime(QDate(2026, 12, 23), QTime(10, 10, 30)),
                     "[services]\ntracker=http://tracker.test\n") {
        clock.advance(1000);
        QDesktopServices::setUrlHandler("https", &opener, "open");
    }
    // URL handlers are registered for the whole process, while opener dies with this object. The
    // destructor body runs before the members are destroyed, so the handler is gone before its
    // target.
    ~Gestures() { QDesktopServices::unsetUrlHandler("https"); }
    QPointF centre(platform::Clip* c) const { return platform::sceneBounds(*c).center(); }
    // A finger that goes down at `from` and lifts at `from + by`, through the way between.
    void stroke(QPointF from, QPointF by) {
        // With by = (360, 0) the finger is reported at +180 and at +360 before it lifts there. The
        // second that follows lets the page finish closing or scrolling before a check reads it.
        stage.press(from);
        stage.move(from + by / 2);
        stage.move(from + by);
        stage.release(from + by);
        clock.advance(1000);
    }
    void settings() {
        screens(app).settingPage->entra();
        clock.advance(1000);
    }
    // Writes a plain 480 by 360 image into the fixture's directory and returns its path, to be
    // handed out as the picker's answer.
    QString picture() {
        QImage image(QSize(480, 360), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath("landscape.png");
        image.save(path);
        return path;
    }
    UrlRecorder opener;
};

} // namespace

// A swipe that starts on a control closes or scrolls its page; the control is not chosen,
// opened or reported as well.
TEST(SwipeIsNoTap, AcrossEveryKindOfControl) {
    const QPointF right(360, 0), left(-200, 0);
    // The parts are used in order: open, the stroke along by, then check, which looks both for the
    // page's reaction and for the absence of the control's own effect.
    struct Case {
        const char* what;
        std::function<platform::Clip*(Gestures&)> open; // the control the finger starts on
        QPointF by;
        std::function<void(Gestures&)> check;
    };
    const Case cases[] = {
        {"the companion app's banner",
         [](Gestures& f) -> platform::Clip* {
             f.app->dispatch("infoEvent");
             f.clock.advance(1000);
             return screens(f.app).infoPage->bannerDef->child("aa");
         },
         right,
         [](Gestures& f) {
             EXPECT_FALSE(screens(f.app).infoPage->isOpen());
             EXPECT_TRUE(f.opener.opened.isEmpty());
             EXPECT_EQ(f.http.count("QMKonPlayStore"), 0);
         }},
        {"a language",
         [](Gestures& f) -> platform::Clip* {
             f.settings();
             screens(f.app).languagePage->entra();
             f.clock.advance(1000);
             return screens(f.app).languagePage->buttons[3]; // Deutsch
         },
         right,
         [](Gestures& f) {
             EXPECT_FALSE(screens(f.app).languagePage->isOpen());
             // Both must still hold their starting values, although the finger went down on a
             // language button.
             EXPECT_EQ(Model::instance().lang, "default");
             EXPECT_EQ(Model::instance().currLang, "en");
         }},
        {"a sub-menu's option",
         [](Gestures& f) -> platform::Clip* {
             f.settings();
             screens(f.app).settingPage->socialMeteoModeSM->entra();
             f.clock.advance(1000);
             return screens(f.app).settingPage->socialMeteoModeSM->ahBtn;
         },
         right,
         [](Gestures& f) {
             EXPECT_FALSE(screens(f.app).settingPage->socialMeteoModeSM->isOpen());
             // The swipe is used up by the sub-menu; the settings page under it must not close
             // with it.
             EXPECT_TRUE(screens(f.app).settingPage->isOpen());
             EXPECT_EQ(Model::instance().socialMeteoStartMode, "last");
         }},
        {"an options row, swiped",
         [](Gestures& f) -> platform::Clip* {
             f.settings();
             return screens(f.app).settingPage->optionsSettings->vibrateOnTouchBtn;
         },
         right,
         [](Gestures& f) {
             EXPECT_FALSE(screens(f.app).settingPage->isOpen());
             EXPECT_TRUE(Model::instance().vibraMode);
         }},
        {"an options row, scrolled",
         [](Gestures& f) -> platform::Clip* {
             f.settings();
             return screens(f.app).settingPage->optionsSettings->imperialUnitsBtn;
         },
         QPointF(0, -40),
         [](Gestures& f) {
             EXPECT_TRUE(screens(f.app).settingPage->isOpen());
             // Scrolling up by a stroke of -40 makes y smaller than its resting value, which tells
             // a scroll from a stroke that was merely ignored.
             EXPECT_LT(screens(f.app).settingPage->optionsSettings->y(), OptionsSettings::homeY);
             EXPECT_EQ(Model::instance().units, "metric");
         }},
        {"a favourite's arrow, slid along",
         [](Gestures& f) -> platform::Clip* {
             // Two favourites are set before the chooser opens, so that the arrow has another city
             // to step to.
             Model::instance().favouriteCity = {"Rome", "Paris"};
             screens(f.app).popUpMeteo->apriPopUp();
             f.clock.advance(1000);
             return screens(f.app).popUpMeteo->arrowRight;
         },
         QPointF(20, 0), // still on the arrow, but no tap
         [](Gestures& f) {
             EXPECT_TRUE(screens(f.app).popUpMeteo->isOpen());
             EXPECT_NE(screens(f.app).popUpMeteo->localitaLbl->text(),
                       "Rome"); // the next favourite
         }},
        {"the photo page's shoot button",
         [](Gestures& f) -> platform::Clip* {
             screens(f.app).camera->access();
             f.clock.advance(1000);
             return screens(f.app).camera->shotPhotoBtn;
         },
         left,
         [](Gestures& f) {
             EXPECT_FALSE(screens(f.app).camera->isOpen());
             EXPECT_EQ(f.photo.camera.captures, 0);
         }},
        {"the photo page's select button",
         [](Gestures& f) -> platform::Clip* {
             screens(f.app).camera->access();
             f.clock.advance(1000);
             // The answer is queued before the stroke. Had the swipe also pressed the button, the
             // picker would have used it up, so the check looks for it still waiting.
             f.photo.answers.answer(platform::DeviceAnswers::Kind::Picker, f.picture());
             return screens(f.app).camera->selectPhotoBtn;
         },
         left,
         [](Gestures& f) {
             EXPECT_FALSE(screens(f.app).camera->isOpen());
             EXPECT_TRUE(f.photo.answers.waiting(platform::DeviceAnswers::Kind::Picker));
         }},
        {"the photo page's share button",
         [](Gestures& f) -> platform::Clip* {
             screens(f.app).camera->access();
             f.clock.advance(1000);
             f.photo.answers.answer(platform::DeviceAnswers::Kind::Picker, f.picture());
             const QPointF select = f.centre(screens(f.app).camera->selectPhotoBtn);
             // A plain tap picks the queued picture first: the share button must be enabled, or
             // its silence under the swipe would prove nothing.
             f.stage.press(select);
             f.stage.release(select);
             f.clock.advance(1000);
             // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a
             // value and cannot stand in a lambda that returns a pointer.
             EXPECT_TRUE(screens(f.app).camera->sharePhotoBtn->enabled());
             return screens(f.app).camera->sharePhotoBtn;
         },
         left,
         [](Gestures& f) {
             EXPECT_FALSE(screens(f.app).camera->isOpen());
             EXPECT_FALSE(screens(f.app).camera->overlayBlock->visible());
             EXPECT_EQ(f.http.count("ShareToSN"), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gestures f;
        platform::Clip* control = c.open(f);
        // centre dereferences the control, so a null has to end the test before the stroke.
        ASSERT_NE(control, nullptr);
        f.stroke(f.centre(control), c.by);
        c.check(f);
        // Nothing was opened beneath either.
        EXPECT_FALSE(screens(f.app).forecastDaily->isOpen());
        EXPECT_TRUE(Model::instance().menuHideState);
    }
}
