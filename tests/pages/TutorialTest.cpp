/*
 * Walks through the tutorial by tapping its own buttons and checks what shows, what opens beneath
 * it and where its rings and captions fall. Taps are pressed and released on the stage, so they
 * meet whatever layer lies on top, as a finger would. The steps share one app: the second step's
 * next button opens the city chooser, and the rings of steps 3 and 4 are measured against that
 * open chooser. The last test draws the stage in a real view, to compare pixels under the veil.
 */
#include "pages/Tutorial.h"
#include "home/Clock.h"
#include "home/Meteo.h"
#include "home/OrologioBG.h"
#include "lang/LangPacks.h"
#include "location/PopUpMeteo.h"
#include "pages/OptionsSettings.h"
#include "pages/SettingPage.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/controls/InputField.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/scene/SceneBounds.h"
#include "platform/scene/StageView.h"
#include "server/Lista.h"
#include "server/MeteoDB.h"
#include "server/SocialMeteo.h"
#include "support/AppFixture.h"
#include "support/Screens.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

struct Walk : AppFixture {
    explicit Walk(QSize screen = {480, 800}) : AppFixture(screen) { clock.advance(100); }
    Tutorial* t() const { return screens(app).tutorial; }
    // Aims at the middle of the clip's own hit area, mapped to the stage. No time passes between
    // press and release, nor after them, so a caller that measures moving parts has to advance the
    // clock itself.
    void tapOn(platform::Clip* c) {
        const QPointF at = c->toStage(c->hitArea().center());
        stage.press(at);
        stage.release(at);
    }
    // Both the shared content and the step must be visible, since a step's own flag alone would
    // not tell whether its parent is hidden.
    bool shows(int step) const {
        return t()->child("content")->visible() &&
               t()->child("content")->child(QString("step%1").arg(step))->visible();
    }
};

// Collects the text fields at any depth below the clip, each parent before its children; the clip
// itself is not included. The pointers still belong to the scene and are good only while it lives.
std::vector<platform::TextField*> textsIn(platform::Clip* c) {
    std::vector<platform::TextField*> found;
    for (platform::Clip* k : c->children()) {
        if (auto* t = dynamic_cast<platform::TextField*>(k))
            found.push_back(t);
        const std::vector<platform::TextField*> deeper = textsIn(k);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

} // namespace

TEST(Tutorial, FourStepsTheSecondOpeningTheCityChooserThenRest) {
    Walk f;
    f.app->startTutorial();
    EXPECT_EQ(f.t()->currentLabel(), "step1");
    EXPECT_TRUE(f.shows(1));
    EXPECT_TRUE(f.t()->visible()); // the clock face has been shown
    // The layer keeps the touches: a swipe up does not open the menu under it.
    f.stage.press({240, 600});
    f.stage.release({240, 300});
    f.clock.advance(1000);
    EXPECT_FALSE(screens(f.app).popUpMeteo->isOpen());
    f.tapOn(f.t()->nextBtn);
    EXPECT_TRUE(f.shows(2));
    EXPECT_FALSE(screens(f.app).popUpMeteo->isOpen());
    f.tapOn(f.t()->nextBtn); // step 2's next opens the chooser beneath step 3
    EXPECT_EQ(f.t()->currStep, 3);
    EXPECT_TRUE(f.shows(3));
    EXPECT_TRUE(screens(f.app).popUpMeteo->isOpen());
    // Closed by hand here, so that the check after the next tap can tell whether step 3's button
    // opens the chooser again.
    screens(f.app).popUpMeteo->chiudiPopUp();
    f.tapOn(f.t()->nextBtn);
    EXPECT_TRUE(f.shows(4));
    EXPECT_FALSE(screens(f.app).popUpMeteo->isOpen()); // only step 2 opens it
    f.tapOn(f.t()->nextBtn);
    EXPECT_EQ(f.t()->currentLabel(), "step0");
    EXPECT_FALSE(f.t()->child("content")->visible());
    // The count is back at 1 although the label is step0: the rest state has its own label, and
    // the counter is ready for another run.
    EXPECT_EQ(f.t()->currStep, 1);
    // At rest the layer lets every touch through.
    EXPECT_TRUE(f.t()->hitArea().isEmpty());
}

TEST(Tutorial, RingsArrowsAndCaptionsFollowTheirControlsInEveryLanguageAndSize) {
    using platform::sceneBounds;
    // The box of the drawn text rather than of its field, in stage coordinates. Normalizing keeps
    // left below right even if the mapping swaps the corners.
    const auto drawn = [](const platform::TextField* t) {
        const QRectF r = t->textRect();
        return QRectF(t->toStage(r.topLeft()), t->toStage(r.bottomRight())).normalized();
    };
    for (QSize screen : {QSize(480, 800), QSize(1080, 2400)}) {
        for (const char* lang : {"en", "de", "ru", "pt", "tr", "ar"}) {
            for (bool favourites : {false, true}) {
                SCOPED_TRACE(std::string(lang) + " at " + std::to_string(screen.height()) +
                             (favourites ? ", with favourites" : ""));
                Walk f(screen);
                if (favourites)
                    Model::instance().favouriteCity = {"Rome, Italy"};
                f.app->langPacks().clickRadioLangBtnFnct(lang);
                f.app->startTutorial();
                platform::Clip* content = f.t()->child("content");
                // Every caption of a step on the screen, not far below its design's size.
                const auto captionsFit = [&](int step) {
                    // Hidden fields are passed over. The limit of 480 holds for the 1080-wide
                    // screen too, because these are stage units and not device pixels.
                    for (platform::TextField* t :
                         textsIn(content->child(QString("step%1").arg(step))))
                        if (t->isVisible()) {
                            const QRectF r = drawn(t);
                            EXPECT_GE(r.left(), 0) << t->text().toStdString();
                            EXPECT_LE(r.right(), 480) << t->text().toStdString();
                            EXPECT_GE(t->style().size, 15) << t->text().toStdString();
                            // A caption cut short with an ellipsis would pass the width check
                            // while losing words.
                            EXPECT_FALSE(t->shownText().endsWith(QChar(0x2026)));
                        }
                };
                // A ring must enclose its control, be less than 24 wider and share its centre to
                // within 1 each way. Round a control 40 wide, a ring 60 wide passes and one 64
                // wide fails. Its height has no upper limit here.
                const auto rings = [&](const char* ring, platform::Clip* target) {
                    platform::Clip* r = content->find(QString::fromLatin1(ring));
                    // Ring and control sit in different branches of the scene, so both are brought
                    // to scene coordinates before they are compared.
                    const QRectF around = sceneBounds(*r), control = sceneBounds(*target);
                    EXPECT_TRUE(around.contains(control)) << ring;
                    EXPECT_LT(around.width(), control.width() + 24) << ring;
                    EXPECT_NEAR(around.center().x(), control.center().x(), 1) << ring;
                    EXPECT_NEAR(around.center().y(), control.center().y(), 1) << ring;
                };
                captionsFit(1);
                f.tapOn(f.t()->nextBtn);
                f.clock.advance(1000);
                rings("step2/conditionsRing", screens(f.app).bg->clock->meteoTool);
                captionsFit(2);
                f.tapOn(f.t()->nextBtn);
                f.clock.advance(1000);
                // Opened by the tap just made and left open, so step 4 can be measured against its
                // buttons as well.
                PopUpMeteo* chooser = screens(f.app).popUpMeteo;
                rings("step3/gpsRing", chooser->gpsBtn);
                rings("step3/okRing", chooser->okBtn);
                // The arrow ends on the field.
                const QRectF tip = sceneBounds(*content->find("step3/arrow"));
                const QRectF field = sceneBounds(*chooser->localitaLbl);
                // The arrow's lower edge must fall in the upper half of the field: for a field
                // from 100 to 140, strictly between 100 and 120.
                EXPECT_GT(tip.bottom(), field.top());
                EXPECT_LT(tip.bottom(), field.center().y());
                captionsFit(3);
                f.tapOn(f.t()->nextBtn);
                f.clock.advance(1000);
                rings("step4/starRing", chooser->addRemFavBtn);
                // The arrows' rings only where there are arrows.
                EXPECT_EQ(content->find("step4/previousRing")->isVisible(), favourites);
                EXPECT_EQ(content->find("step4/nextRing")->isVisible(), favourites);
                if (favourites) {
                    rings("step4/previousRing", chooser->arrowLeft);
                    rings("step4/nextRing", chooser->arrowRight);
                }
                captionsFit(4);
            }
        }
    }
}

TEST(Tutorial, SkipFromAnyStepAndReplayFromTheSettings) {
    Walk f;
    f.app->startTutorial();
    f.tapOn(f.t()->nextBtn);
    f.tapOn(f.t()->skipBtn);
    EXPECT_EQ(f.t()->currentLabel(), "step0");
    EXPECT_EQ(f.t()->currStep, 1);
    // Step 2's action went with it: a replay's step 2 is reached again before it acts.
    screens(f.app).settingPage->entra();
    // The settings get time to come in before the replay button is tapped at its place on the
    // stage.
    f.clock.advance(1000);
    f.tapOn(screens(f.app).settingPage->optionsSettings->replayTutorialBtn);
    EXPECT_FALSE(screens(f.app).settingPage->isOpen());
    EXPECT_TRUE(f.shows(1));
    f.tapOn(f.t()->nextBtn);
    EXPECT_TRUE(f.shows(2));
}

TEST(Tutorial, TextsFromTheLanguage) {
    Walk f;
    f.app->startTutorial();
    // Changed while a step is already showing, so the buttons have to take their new texts in
    // place, without a restart.
    f.app->langPacks().clickRadioLangBtnFnct("it");
    EXPECT_EQ(static_cast<platform::TextField*>(f.t()->nextBtn->child("txt"))->text(), "avanti >");
    EXPECT_EQ(static_cast<platform::TextField*>(f.t()->skipBtn->child("txt"))->text(),
              "salta tutto >");
}

// Drawn as the screen shows it: rows that fill while a step shows lie under the veil like
// everything else.
TEST(Tutorial, RowsFilledWhileAStepShowsAreDimmedByTheVeil) {
    Walk f;
    // As large as the stage's design, so scene coordinates serve directly as pixel positions in
    // the screenshot.
    platform::StageView view(f.stage, {480, 800});
    view.setVisibleArea(f.app->visibleArea());
    view.setBackdropArea(f.app->backdropArea());
    view.show();
    screens(f.app).socialMeteo->setOpenMode(true);
    f.app->startTutorial();
    f.clock.advance(1000);
    // The virtual clock does not run Qt's event queue, so pending paints are let through here. The
    // step is thus given a chance to be drawn before the reply fills the rows.
    QCoreApplication::processEvents();
    f.readReply(R"({"param":{},"righe":[{"conditions":"113","location":"Oslo, Norway",)"
                R"("temperature":"21","humidity":"75","ts":1394010420}]})");
    f.clock.advance(1000);
    QCoreApplication::processEvents();
    const QImage screen = view.screenshot();
    const QRectF row = platform::sceneBounds(*screens(f.app).socialMeteo->lista->rows[0]);
    // Stops here on an empty row, whose coordinates would pick a meaningless pixel.
    ASSERT_FALSE(row.isEmpty());
    // The row's light ground, beside its last text, and the dial's, both under the veil.
    const QColor ground = screen.pixelColor(QPoint(int(row.right()) - 3, int(row.center().y())));
    const QColor dial = screen.pixelColor(140, 210);
    // Lightness runs from 0 to 255. A row drawn over the veil at, say, 230 would fail this limit,
    // and with a dial at 90 also the next check, which allows a difference of 25.
    EXPECT_LT(ground.lightness(), 110);
    EXPECT_NEAR(ground.lightness(), dial.lightness(), 25);
}
