/*
 * Runs the whole controller on virtual time and checks that the social panel, its opening button,
 * the list and the saved preferences stay in step. Input arrives as presses on the stage, answers
 * to held HTTP requests, and events dispatched to the app. Results are read from the row texts,
 * resting positions, the Model and the preferences file. Replies and animations take effect as the
 * clock advances, so the tests move it on before reading a result. The Model is shared and is
 * replaced with each new app, so settings are changed only after the fixture exists.
 */
#include "lang/LangPacks.h"
#include "pages/Menu.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/devices/Vibrator.h"
#include "platform/scene/SceneBounds.h"
#include "server/BtnSocMetShow.h"
#include "server/Lista.h"
#include "server/MeteoDB.h"
#include "server/Php_comm.h"
#include "server/SocialMeteo.h"
#include "support/AppFixture.h"
#include "support/Screens.h"
#include "widgets/UpdateData.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The two rows deliberately mix types: humidity and ts each come once as a string and once as a
// number. The second row also has no temperature, posted as "--".
const char* const rows =
    R"({"param":{},"righe":[{"conditions":"113","location":"Oslo, Norway","temperature":"21",)"
    R"("humidity":"75","ts":1394010420},{"conditions":"119","location":"Rome","temperature":"--",)"
    R"("humidity":20,"ts":"1394010480"}]})";

// The controller started on a first run: the preferences written and read back.
struct SocialApp : AppFixture {
    explicit SocialApp(QSize screen = {480, 800}) : AppFixture(screen) { clock.advance(100); }
    SocialMeteo* panel() const { return screens(app).socialMeteo; }
    // Counts from 1, as the rows are numbered on screen: row(1) is rows[0].
    MeteoDB* row(int i) const { return screens(app).socialMeteo->lista->rows[i - 1]; }
    // Returns the whole preferences file, or an empty string if it cannot be opened, so a missing
    // file fails a contains check instead of stopping the test.
    QString stored() {
        QFile file(storage.path(Model::PREFERENCES_XML));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace

TEST(SocialWiring, StartModeThenClosingAndOpeningAreRemembered) {
    SocialApp f;
    // Taken after the fixture is built, because its constructor discards the previous Model; an
    // earlier reference would point to the discarded one.
    Model& m = Model::instance();
    // A first run starts in "last" with the panel last seen shut.
    EXPECT_TRUE(f.panel()->visible());
    EXPECT_TRUE(f.panel()->closed);
    EXPECT_TRUE(screens(f.app).btnSocMedShow->isOpen());
    EXPECT_EQ(screens(f.app).btnSocMedShow->y(), 800);

    // The device is shared, so its history is emptied first; the check below then sees only the
    // pulse of 20 from this tap.
    platform::Vibrator::device().clearHistory();
    f.stage.press(screens(f.app).btnSocMedShow->toStage(
        screens(f.app).btnSocMedShow->boundingRect().center()));
    f.stage.release(f.stage.pointer());
    f.clock.advance(300);
    EXPECT_EQ(platform::Vibrator::device().history(), std::vector<int>({20}));
    EXPECT_FALSE(f.panel()->closed);
    EXPECT_EQ(f.panel()->y(), 500);
    // Panel and button take turns: with the panel up at 500 the button rests at 930, below the
    // 800-high screen. With the panel shut at 860 the button is back at 800.
    EXPECT_EQ(screens(f.app).btnSocMedShow->y(), 930);
    EXPECT_EQ(m.socialMeteoLast, "true");
    EXPECT_TRUE(f.stored().contains("<socialMeteoLast>true</socialMeteoLast>"));

    // The press lands 17 below the top edge of the open panel at 500, and dragging it 83 down is
    // enough to shut it.
    f.stage.press({240, 517});
    f.stage.move({240, 600});
    f.stage.release({240, 600});
    f.clock.advance(300);
    EXPECT_TRUE(f.panel()->closed);
    EXPECT_EQ(f.panel()->y(), 860);
    EXPECT_TRUE(screens(f.app).btnSocMedShow->isOpen());
    EXPECT_EQ(screens(f.app).btnSocMedShow->y(), 800);
    EXPECT_EQ(m.socialMeteoLast, "false");
    EXPECT_TRUE(f.stored().contains("<socialMeteoLast>false</socialMeteoLast>"));
}

TEST(SocialWiring, ReadRepliesFillTheListAndAPullReadsAgain) {
    SocialApp f;
    screens(f.app).socialMeteo->setOpenMode(true);
    f.readReply(rows);
    f.clock.advance(100);
    EXPECT_FALSE(f.panel()->bgInit->visible());
    EXPECT_EQ(f.row(1)->location->text(), "Oslo, Norway");
    EXPECT_EQ(f.row(1)->temperature->text(), "21°");
    EXPECT_EQ(f.row(2)->temperature->text(), "--");
    EXPECT_EQ(f.row(2)->dateGMT->text(), "5 - 3 - 2014 @ 09:08:00 GMT");

    // A later reply that nobody asked for leaves the list as it is.
    f.readReply(R"({"param":{},"righe":[{"location":"Elsewhere"}]})");
    f.clock.advance(100);
    EXPECT_EQ(f.row(1)->location->text(), "Oslo, Norway");

    // The pull asks the maker server, whose reply refills the list.
    const int reads = f.http.count("plemyRead");
    f.stage.press({240, 600});
    f.stage.move({240, 700});
    f.stage.release({240, 700});
    ASSERT_EQ(f.http.count("plemyRead"), reads + 1);
    f.clock.advance(400);
    // While the answer is awaited the list rests lower, at yUpdate, and it returns to yDefault
    // once the reply is in.
    EXPECT_EQ(f.panel()->lista->y(), Lista::yUpdate);
    const QString json = R"({"param":{},"righe":[{"location":"Lima","temperature":"19"}]})";
    // The body is a list of name=value pairs, so the JSON is percent-encoded to keep any & or =
    // inside it from splitting the value.
    ASSERT_TRUE(f.http.answerLast(true, "status=ok&myJson=" + QUrl::toPercentEncoding(json)));
    f.clock.advance(400);
    EXPECT_EQ(f.row(1)->location->text(), "Lima");
    // A reply with fewer rows overwrites only those it brings: one row replaces Oslo with Lima,
    // and Rome stays in row 2.
    EXPECT_EQ(f.row(2)->location->text(), "Rome");
    EXPECT_EQ(f.panel()->lista->y(), Lista::yDefault);
    EXPECT_FALSE(f.panel()->lista->updata->updateNow);
}

TEST(SocialWiring, APullWhoseReadFailsStopsTheIndicatorAndKeepsTheRows) {
    SocialApp f;
    screens(f.app).socialMeteo->setOpenMode(true);
    f.readReply(rows);
    f.clock.advance(100);
    const QString jsonBefore = Model::instance().myJsonString;
    // The statuses run through one app in turn, so each pull after the first also proves that the
    // failure before it left the list able to pull again.
    for (const int status : {429, 404, 500}) {
        f.stage.press({240, 600});
        f.stage.move({240, 700});
        f.stage.release({240, 700});
        f.clock.advance(400);
        // Checked before answering; otherwise an indicator that never started would pass for one
        // that stopped.
        ASSERT_TRUE(f.panel()->lista->updata->updateNow);
        ASSERT_TRUE(f.http.answerWith(f.http.sent.size() - 1, status,
                                      "status=error&message=too%20many%20requests"));
        f.clock.advance(400);
        SCOPED_TRACE(status);
        EXPECT_FALSE(f.panel()->lista->updata->updateNow);
        EXPECT_EQ(f.panel()->lista->y(), Lista::yDefault);
        EXPECT_EQ(f.row(1)->location->text(), "Oslo, Norway");
        // The error body must not replace the stored JSON either, or the last good readings would
        // be lost although the rows still show them.
        EXPECT_EQ(Model::instance().myJsonString, jsonBefore);
    }
    // The next reply is still applied in full.
    const QString json = R"({"param":{},"righe":[{"location":"Lima","temperature":"19"}]})";
    // No new pull comes first: the read is sent directly, and the list must still take its reply
    // after the failed ones.
    screens(f.app).php_comm->getTheData();
    ASSERT_TRUE(f.http.answerLast(true, "status=ok&myJson=" + QUrl::toPercentEncoding(json)));
    f.clock.advance(400);
    EXPECT_EQ(f.row(1)->location->text(), "Lima");
}

TEST(SocialWiring, UnitsLanguageAndBannerReachTheList) {
    SocialApp f;
    f.readReply(rows);
    f.clock.advance(100);

    Model::instance().units = "imperial";
    // Changing the Model is not enough for rows already filled; this event carries the change to
    // them: 21 × 9 / 5 + 32 = 69.8, shown as 70.
    f.app->dispatch("updateUnitsInterfaceEvent");
    EXPECT_EQ(f.row(1)->temperature->text(), "70°");

    EXPECT_EQ(f.panel()->lista->updata->updateTheData->text(), "Update the data");
    f.app->langPacks().clickRadioLangBtnFnct("it");
    EXPECT_EQ(f.panel()->lista->updata->updateTheData->text(), "Aggiorna i dati");

    f.panel()->setOpenMode(true);
    const double top = f.panel()->lista->dragRect().top();
    Model::instance().showEverADMob = true;
    f.app->updateAdEverElem();
    // Only the top edge moves, up by 76, while the bottom stays at 167, so the list can be dragged
    // further to bring its last rows above the banner.
    EXPECT_EQ(f.panel()->lista->dragRect().top(), top - 76);
    EXPECT_EQ(f.panel()->lista->dragRect().bottom(), 167);
    // The cut-out around the menu's handle follows it up above the banner.
    EXPECT_EQ(f.panel()->notch->toStage({}).y() - screens(f.app).myMenu->btnMenu->toStage({}).y(),
              34);
}

// Thirty readings with the longest texts a row shows: two-digit days, months and hours, and
// places longer than their column.
QString longestRows() {
    const qint64 ts =
        QDateTime(QDate(2027, 12, 28), QTime(23, 59, 59), QTimeZone::utc()).toSecsSinceEpoch();
    QString json = QStringLiteral(R"({"param":{},"righe":[)");
    // numMax rows fill the list completely. The row number ends each place name, and a comma
    // precedes every object but the first.
    for (int i = 1; i <= Lista::numMax; ++i)
        json += QStringLiteral(R"(%1{"conditions":"389","location":"Saint Petersburg, Russian )"
                               R"(Federation %2","temperature":"-38","humidity":"100","ts":%3})")
                    .arg(i > 1 ? "," : "")
                    .arg(i)
                    .arg(ts);
    return json + "]}";
}

TEST(SocialWiring, AtRestNoRowsTextIsDrawnUnderTheMenuHandlesNotch) {
    for (QSize screen : {QSize(480, 800), QSize(1080, 2400)}) {
        for (bool banner : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 high, banner %2")
                             .arg(screen.height())
                             .arg(banner)
                             .toStdString());
            SocialApp f(screen);
            Model::instance().showEverADMob = banner;
            // Setting the flag alone moves nothing; this call applies it to the layout, before the
            // panel is opened and measured.
            f.app->updateAdEverElem();
            f.panel()->setOpenMode(true);
            f.readReply(longestRows());
            f.clock.advance(1000);
            const QRectF notch = platform::sceneBounds(*f.panel()->notch);
            const Lista* list = f.panel()->lista;
            const QRectF window = list->mapRectToScene(list->boundingRect());
            ASSERT_LE(window.top(), notch.top());
            int seen = 0;
            for (const MeteoDB* row : list->rows) {
                for (const platform::TextField* text :
                     {row->num, row->location, row->dateGMT, row->temperature, row->humidity}) {
                    // An empty text would have an empty rectangle and be skipped below as if it
                    // were scrolled out of view, so it has to fail here.
                    ASSERT_FALSE(text->text().isEmpty());
                    // Clipped to the list's window, since rows outside it are not drawn and may
                    // lie behind the notch. Everything is compared in scene coordinates.
                    const QRectF shown = text->mapRectToScene(text->textRect()).intersected(window);
                    if (shown.isEmpty())
                        continue;
                    ++seen;
                    EXPECT_FALSE(shown.intersects(notch))
                        << row->index << " " << text->text().toStdString();
                }
            }
            // Guards against passing with nothing compared: five texts a row over four rows make
            // at least 20, or 10 over two rows with the banner.
            EXPECT_GE(seen, 5 * (banner ? 2 : 4)); // the rows above the notch are read
        }
    }
}

TEST(SocialWiring, ANewStartModeShowsOrHidesThePanelAtOnceButLastWaits) {
    SocialApp f;
    Model& m = Model::instance();
    struct Case {
        const char* mode;
        bool panelClosed, buttonOpen;
    };
    // From a closed panel: "show" opens it, "last" leaves it, "hide" shuts it again.
    for (const Case& c :
         {Case{"show", false, false}, Case{"last", false, false}, Case{"hide", true, true}}) {
        // The cases share one app and their order matters: "last" finds the panel opened by "show"
        // and must leave it so, which a fresh, closed panel could not show.
        m.socialMeteoStartMode = c.mode;
        f.app->dispatch("rewriteSMMEvent");
        // Much shorter than the 300 given to a tap or drag, as a new mode puts the panel in place
        // without a slide.
        f.clock.advance(50);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(f.panel()->closed, c.panelClosed);
        EXPECT_EQ(f.panel()->y(), c.panelClosed ? 860 : 500);
        EXPECT_EQ(screens(f.app).btnSocMedShow->isOpen(), c.buttonOpen);
        EXPECT_TRUE(f.stored().contains(
            QStringLiteral("<socialMeteoStartMode>%1</socialMeteoStartMode>").arg(c.mode)));
    }
}
