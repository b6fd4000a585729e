#include "pages/SettingPage.h"
#include "lang/LanguagePage.h"
#include "lang/LanguageRadioBtn.h"
#include "model/LangText.h"
#include "pages/Menu.h"
#include "pages/MeteoServiceSM.h"
#include "pages/OptionsSettings.h"
#include "pages/SocialMeteoModeSM.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/devices/Vibrator.h"
#include "platform/scene/SceneBounds.h"
#include "server/BtnSocMetShow.h"
#include "server/SocialMeteo.h"
#include "support/AppFixture.h"
#include "support/Screens.h"
#include "weather/ForecastDaily.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// The app after its first start, with the settings page open.
struct Settings : AppFixture {
    Settings() {
        clock.advance(100);
        screens(app).settingPage->entra();
        clock.advance(1000);
        platform::Vibrator::device().clearHistory();
    }
    SettingPage* page() const { return screens(app).settingPage; }
    OptionsSettings* options() const { return screens(app).settingPage->optionsSettings; }
    QPointF centre(platform::Clip* c) const { return c->toStage(c->hitArea().center()); }
    void tap(platform::Clip* c) { drag(c, 0); }
    // Presses a control, moves the finger by dy and lets go there.
    void drag(platform::Clip* c, double dy) {
        const QPointF at = centre(c);
        stage.press(at);
        stage.move(at + QPointF(0, dy / 2));
        stage.move(at + QPointF(0, dy));
        stage.release(at + QPointF(0, dy));
    }
    QString stored() const {
        QFile f(storage.path(Model::PREFERENCES_XML));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    int weatherRequests() const {
        return http.count("/forecast/daily") + http.count("/weather.ashx");
    }
    const std::vector<int>& vibrations() const { return platform::Vibrator::device().history(); }
};

} // namespace

TEST(SettingsPage, UnitsSwitchOnlyOnAChange) {
    Settings f;
    Model& m = Model::instance();
    // The first tap below proves nothing unless metric is already in force.
    ASSERT_EQ(m.units, "metric");
    f.tap(f.options()->metricUnitsBtn); // already in force: nothing
    EXPECT_TRUE(f.vibrations().empty());
    EXPECT_TRUE(f.stored().contains("<units>metric</units>"));
    f.tap(f.options()->imperialUnitsBtn);
    EXPECT_EQ(m.units, "imperial");
    EXPECT_EQ(f.options()->imperial->currentLabel(), "on");
    EXPECT_EQ(f.options()->metric->currentLabel(), "off");
    // One entry of 50 for both taps together: the change vibrates, the repeated choice does not.
    EXPECT_EQ(f.vibrations(), std::vector<int>({50}));
    EXPECT_TRUE(f.stored().contains("<units>imperial</units>"));
    // Any other text shows imperial selected.
    f.options()->setUnits("kelvin");
    EXPECT_EQ(f.options()->imperial->currentLabel(), "on");
}

TEST(SettingsPage, APressThatScrollsIsNoTap) {
    Settings f;
    // deltaScroll is the negative distance the panel can travel up from homeY. At 0 there would be
    // nothing to scroll and the drags below would test nothing.
    ASSERT_LT(f.options()->deltaScroll, 0); // the panel is taller than its window
    Model& m = Model::instance();
    const bool before = m.vibraMode;
    f.drag(f.options()->vibrateOnTouchBtn, -6); // more than 5: a scroll
    EXPECT_TRUE(f.options()->isScroll);
    EXPECT_EQ(m.vibraMode, before);
    EXPECT_LT(f.options()->y(), OptionsSettings::homeY);
    f.drag(f.options()->vibrateOnTouchBtn, 5); // 5 exactly still counts as a tap
    EXPECT_FALSE(f.options()->isScroll);
    // Compared with the value from before both drags, so exactly this second one has flipped it.
    EXPECT_NE(m.vibraMode, before);
    // The panel never leaves its range.
    f.drag(f.options()->languagesBtn, -2000);
    // A drag of 2000 up stops at the end of the range, homeY + deltaScroll, however far the finger
    // goes on.
    EXPECT_EQ(f.options()->y(), OptionsSettings::homeY + f.options()->deltaScroll);
}

TEST(SettingsPage, VibrationAndTheMenuButtonRowFlipAndAreWritten) {
    Settings f;
    Model& m = Model::instance();
    ASSERT_TRUE(m.vibraMode);
    f.tap(f.options()->vibrateOnTouchBtn);
    EXPECT_FALSE(m.vibraMode);
    EXPECT_EQ(f.options()->vibrateCheck->currentFrame(), 1);
    EXPECT_TRUE(f.stored().contains("<vibraMode>false</vibraMode>"));
    f.tap(f.options()->vibrateOnTouchBtn); // switching on is felt once
    EXPECT_TRUE(m.vibraMode);
    EXPECT_EQ(f.vibrations(), std::vector<int>({50}));
    for (bool shown : {false, true}) {
        f.tap(f.options()->menuVisibilityBtn);
        EXPECT_EQ(m.menuBtn, shown);
        EXPECT_EQ(screens(f.app).myMenu->btnMenu->visible(), shown);
        EXPECT_EQ(f.options()->labelButtonMenu->child("showB")->visible(), !shown);
        EXPECT_TRUE(
            f.stored().contains(QString("<menuBtn>%1</menuBtn>").arg(shown ? "true" : "false")));
    }
}

TEST(SettingsPage, NoRowActsWhileThePageLeaves) {
    Settings f;
    Model& m = Model::instance();
    f.page()->esci();
    f.clock.advance(100);
    EXPECT_TRUE(f.options()->exitMode);
    f.tap(f.options()->vibrateOnTouchBtn);
    EXPECT_TRUE(m.vibraMode);
    f.tap(f.options()->imperialUnitsBtn); // the units too
    EXPECT_EQ(m.units, "metric");
    f.clock.advance(1000);
    f.page()->entra();
    f.clock.advance(1000);
    EXPECT_FALSE(f.options()->exitMode);
}

TEST(SettingsPage, ARightSwipeOnARowClosesThePageAndNotTheRow) {
    Settings f;
    const QPointF at = f.centre(f.options()->vibrateOnTouchBtn);
    f.stage.press(at);
    // The finger moves sideways only, so the vertical limit that tells a scroll from a tap does
    // not rule out a tap here. The swipe itself has to keep the row from acting.
    f.stage.move(at + QPointF(60, 0));
    f.stage.release(at + QPointF(120, 0));
    EXPECT_FALSE(f.page()->isOpen());
    EXPECT_TRUE(Model::instance().vibraMode);
}

TEST(SettingsPage, ANewServiceIsFetchedOnceWhenThePageIsLeft) {
    Settings f;
    // Starting the app may already have fetched weather, so the checks compare with this count and
    // not with 0.
    const int before = f.weatherRequests();
    f.page()->esci(); // no change: no fetch
    f.clock.advance(1000);
    EXPECT_EQ(f.weatherRequests(), before);
    f.page()->entra();
    f.clock.advance(1000);
    f.tap(f.options()->serviceMeteoBtn);
    f.clock.advance(1000);
    ASSERT_TRUE(f.page()->meteoServiceSM->isOpen());
    // Frame 2 of a radio is the marked one, frame 1 the unmarked.
    EXPECT_EQ(f.page()->meteoServiceSM->radios[1]->currentFrame(), 2); // Open Weather Map
    f.tap(f.page()->meteoServiceSM->wwolBtn);
    EXPECT_EQ(Model::instance().meteoService, "serviceMeteo0");
    EXPECT_EQ(f.page()->meteoServiceSM->radios[0]->currentFrame(), 2);
    EXPECT_EQ(f.options()->meteoServicetxt->text(), "World Weather Online");
    EXPECT_FALSE(f.page()->meteoServiceSM->isOpen());
    EXPECT_TRUE(f.stored().contains("<meteoService>serviceMeteo0</meteoService>"));
    // The choice is in the model and on disk by now, but the request waits until the page is left,
    // so changing one's mind costs no fetch.
    EXPECT_EQ(f.weatherRequests(), before); // not yet
    f.page()->esci();
    // No time is advanced after esci: the request goes out with the call itself.
    EXPECT_EQ(f.weatherRequests(), before + 1);
    EXPECT_TRUE(f.http.lastUrl().contains("/free/v1/weather.ashx"));
}

TEST(SettingsPage, TheStartModeSubMenu) {
    Settings f;
    Model& m = Model::instance();
    screens(f.app).socialMeteo->setOpenMode(true);
    f.tap(f.options()->socialMeteoModeBtn);
    f.clock.advance(1000);
    SocialMeteoModeSM* sm = f.page()->socialMeteoModeSM;
    ASSERT_TRUE(sm->isOpen());
    EXPECT_EQ(sm->radios[2]->currentFrame(), 2); // "last"
    m.socialMeteoLast = "true";
    f.tap(sm->lcBtn); // last: nothing else changes
    EXPECT_EQ(m.socialMeteoLast, "true");
    EXPECT_FALSE(screens(f.app).socialMeteo->closed);
    f.clock.advance(1000); // the sub-menu has left
    f.tap(f.options()->socialMeteoModeBtn);
    f.clock.advance(1000);
    f.tap(sm->ahBtn); // hide: at once, and stored
    EXPECT_EQ(m.socialMeteoStartMode, "hide");
    EXPECT_EQ(m.socialMeteoLast, "false");
    EXPECT_TRUE(screens(f.app).socialMeteo->closed);
    EXPECT_TRUE(screens(f.app).btnSocMedShow->isOpen());
    EXPECT_TRUE(f.stored().contains("<socialMeteoStartMode>hide</socialMeteoStartMode>"));
    f.clock.advance(1000);
    // A right swipe closes the sub-menu and leaves the settings open.
    f.tap(f.options()->socialMeteoModeBtn);
    f.clock.advance(1000);
    const QPointF at(100, 500);
    f.stage.press(at);
    f.stage.release(at + QPointF(200, 0));
    EXPECT_FALSE(sm->isOpen());
    EXPECT_TRUE(f.page()->isOpen());
    // A mode the model does not know marks none; a service code neither marks the first.
    m.socialMeteoStartMode = "sometimes";
    sm->setMeteoMode();
    for (auto* radio : sm->radios)
        EXPECT_EQ(radio->currentFrame(), 1);
    m.meteoService = "yahoo";
    f.page()->meteoServiceSM->setMeteoMode();
    EXPECT_EQ(f.page()->meteoServiceSM->radios[0]->currentFrame(), 2);
}

TEST(SettingsPage, ThePageTakesTheTouchesOnIt) {
    Settings f;
    // A swipe down over the open page does not reach the home screen's gestures.
    f.stage.press({240, 300});
    f.stage.release({240, 500});
    f.clock.advance(1000);
    EXPECT_FALSE(screens(f.app).forecastDaily->isOpen());
    EXPECT_TRUE(f.page()->isOpen());
    // The change-city row closes the page and opens the city chooser.
    f.tap(f.options()->changeCityBtn);
    EXPECT_FALSE(f.page()->isOpen());
}

TEST(SettingsPage, TheLanguagesTexts) {
    Settings f;
    f.app->langPacks().clickRadioLangBtnFnct("it");
    EXPECT_EQ(f.options()->unitsLbl->text(), LangText::text(LangText::currentNode(), "Units"));
    // Guards against a missing translation: the check above would also pass if the lookup merely
    // gave back the English word.
    EXPECT_NE(f.options()->unitsLbl->text(), "Units");
    // The longer Italian labels must still fit the width of their fields.
    for (platform::TextField* t : {f.options()->weatherService, f.options()->vibrateOnTouch,
                                   f.options()->replayTutorial, f.options()->languagesTxt})
        EXPECT_LE(t->textWidth(), t->field().width()) << t->text().toStdString();
}

TEST(SettingsPage, EveryLabelStaysClearOfItsRowsValueInEveryLanguage) {
    Settings f;
    OptionsSettings* o = f.options();
    const QString longCity = QStringLiteral("Saint petersburg, russian federation");
    o->setCity(longCity);
    const auto box = [](platform::Clip* c) { return platform::sceneBounds(*c); };
    const auto drawn = [](platform::TextField* t) {
        const QRectF r = t->textRect();
        return QRectF(t->toStage(r.topLeft()), t->toStage(r.bottomRight())).normalized();
    };
    const auto row = [&](int i) { return box(o->find(QStringLiteral("r%1").arg(i))); };
    const auto chevron = [&](int i) { return o->find(QStringLiteral("chevron%1").arg(i)); };
    const struct {
        platform::TextField* label;
        int row;
        platform::Clip* beside; // what shares the row with the label
    } rows[] = {
        {o->weatherService, 0, o->meteoServicetxt},
        {o->weatherService, 0, chevron(0)},
        {o->unitsLbl, 1, o->metric},
        {o->changeCity, 2, o->city},
        {o->changeCity, 2, chevron(2)},
        {o->socialMeteoMode, 3, chevron(3)},
        {o->vibrateOnTouch, 4, o->vibrateCheck},
        {o->replayTutorial, 5, chevron(5)},
        {o->languagesTxt, 7, chevron(7)},
    };
    for (const char* lang : {"en", "it", "ar", "de", "fr", "es", "pt", "ru", "tr"}) {
        // Chosen while the page is closed, as on the language page.
        f.page()->esci();
        f.clock.advance(1000);
        f.app->langPacks().clickRadioLangBtnFnct(lang);
        for (const char* service : {"World Weather Online", "Open Weather Map"}) {
            o->setServiceName(service);
            f.page()->entra();
            // Read as drawn, before anything is measured (which would lay the rows out).
            std::vector<QRectF> labels;
            for (const auto& r : rows)
                labels.push_back(drawn(r.label));
            for (std::size_t i = 0; i < std::size(rows); ++i) {
                const auto& r = rows[i];
                SCOPED_TRACE(std::string(lang) + ", " + service + ": " +
                             r.label->text().toStdString());
                const QRectF label = labels[i];
                const QRectF other = dynamic_cast<platform::TextField*>(r.beside)
                                         ? drawn(static_cast<platform::TextField*>(r.beside))
                                         : box(r.beside);
                ASSERT_FALSE(label.isEmpty());
                // A clear gap between the two, on whichever side the language puts them.
                EXPECT_GE(std::max(other.left() - label.right(), label.left() - other.right()), 8);
                EXPECT_TRUE(row(r.row).contains(label));
                // The labels of the panel share one size, never far below the design's.
                EXPECT_EQ(r.label->style().size, o->labelSize());
            }
            EXPECT_GE(o->labelSize(), 16);
        }
        // The long city is cut, and shows it.
        EXPECT_TRUE(o->city->shownText().endsWith(QChar(0x2026))) << lang;
        EXPECT_EQ(o->city->text(), longCity);
    }
}

TEST(SettingPage, ArabicLaysTheRowsOutFromTheRightAndBackAgain) {
    Settings f;
    OptionsSettings* o = f.options();
    const auto at = [](platform::Clip* c) { return platform::sceneBounds(*c); };
    const QRectF label = at(o->weatherService), value = at(o->meteoServicetxt);
    const QRectF metricTouch = at(o->metricUnitsBtn);
    f.app->langPacks().clickRadioLangBtnFnct("ar");
    // Mirrored across the panel: the label on the right, aligned right, the value on the left.
    const double middle = o->toStage({OptionsSettings::width / 2, 0}).x();
    const auto mirrored = [middle](const QRectF& r) {
        return QRectF(2 * middle - r.right(), r.top(), r.width(), r.height());
    };
    // Each text keeps its outer edge; its width is its share of the row in that language.
    EXPECT_DOUBLE_EQ(at(o->weatherService).right(), mirrored(label).right());
    EXPECT_TRUE(o->weatherService->style().align & Qt::AlignRight);
    EXPECT_DOUBLE_EQ(at(o->meteoServicetxt).left(), mirrored(value).left());
    EXPECT_EQ(at(o->metricUnitsBtn), mirrored(metricTouch));
    EXPECT_LT(o->find("chevron0")->scaleX(), 0); // it points the other way
    // The controls are where they are drawn: imperial, then metric, tapped where they show.
    f.tap(o->imperialUnitsBtn);
    EXPECT_EQ(Model::instance().units, "imperial");
    EXPECT_LT(at(o->imperial).center().x(), at(o->metric).center().x());
    // The sub-menus and the language buttons too.
    MeteoServiceSM* service = f.page()->meteoServiceSM;
    EXPECT_GT(at(service->radios[0]).center().x(), at(service->labels[0]).center().x());
    const LanguageRadioBtn* english = screens(f.app).languagePage->buttons.at(1);
    EXPECT_GT(at(english->radioBtn).center().x(), at(english->languageLabel).center().x());
    // Back in English, everything where it was; asked twice, nothing moves.
    f.app->langPacks().clickRadioLangBtnFnct("en");
    f.app->langPacks().clickRadioLangBtnFnct("en");
    EXPECT_EQ(at(o->weatherService), label);
    EXPECT_EQ(at(o->meteoServicetxt), value);
    EXPECT_EQ(at(o->metricUnitsBtn), metricTouch);
    EXPECT_TRUE(o->weatherService->style().align & Qt::AlignLeft);
    EXPECT_GT(o->find("chevron0")->scaleX(), 0);
}
