/*
 * Opens the settings on three screen sizes and measures where the option and language lists lie.
 * Each size gets a fresh Screen, which enters the settings on construction; its bounds() then
 * finds a node by path in the script runner's dump. The 480 × 800 pass checks exact places and
 * records them, and the taller passes are compared with that record. Pages are opened one after
 * another on the same app, with the virtual clock moved on after each change.
 */
#include "lang/LanguagePage.h"
#include "pages/OptionsSettings.h"
#include "pages/SettingPage.h"
#include "pages/SocialMeteoModeSM.h"
#include "platform/automation/ScriptRunner.h"
#include "support/AppFixture.h"
#include "support/Screens.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The settings, one of its sub-menus or the language page open, read back from the dump.
struct Screen : AppFixture {
    explicit Screen(QSize size) : AppFixture(size) {
        clock.advance(1000);
        screens(app).settingPage->entra();
        clock.advance(1000);
    }
    void open(platform::Page* page) {
        page->entra();
        clock.advance(1000);
    }
    // Layouts are settled first, so that the dump holds final places. The four numbers are x, y,
    // width and height. An unknown path fails the test without stopping it and gives an empty
    // rectangle, so later checks on that rectangle may fail too.
    QRectF bounds(const QString& path) {
        stage.settleLayouts();
        for (const QJsonValue& n : platform::ScriptRunner::dumpNodes(*app)) {
            const QJsonObject node = n.toObject();
            if (node["path"].toString() == path) {
                const QJsonArray b = node["bounds"].toArray();
                return QRectF(b[0].toDouble(), b[1].toDouble(), b[2].toDouble(), b[3].toDouble());
            }
        }
        ADD_FAILURE() << qPrintable(path);
        return {};
    }
    // The visible part of the canvas, margins included.
    QRectF screen() const { return app->visibleArea(); }
};

} // namespace

TEST(TallScreen, TheListsGrowWithTheScreenAndKeepTheirPlaceUnderTheirTitles) {
    const QString options = "settingPage/maskOptions";
    const QString languages = "settingPage/languagePage/maskOptions";
    const struct {
        QSize size;
        bool everyRowShows, everyLanguageShows; // without scrolling
        bool languagesScroll;                   // the list keeps 60 of room below its end
    } cases[] = {{{480, 800}, false, false, true},
                 {{480, 854}, false, true, true},
                 {{1080, 2400}, true, true, false}};
    // Filled by the 480 × 800 case, which must stay first in the table: the taller cases would
    // otherwise be compared with empty rectangles and zero gaps.
    QRectF designOptions, designLanguages;
    double optionsUnderTitle = 0, languagesUnderTitle = 0, startModeUnderTitle = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.height());
        Screen f(c.size);
        const QRectF window = f.bounds(options);
        const QRectF lastRow = f.bounds(options + "/optionsSettings/rateMeBtn");
        // The whole row has to lie inside the window; one cut by its edge counts as not showing.
        EXPECT_EQ(window.contains(lastRow), c.everyRowShows);
        EXPECT_EQ(screens(f.app).settingPage->optionsSettings->deltaScroll < 0, !c.everyRowShows);
        EXPECT_LE(window.bottom(), f.screen().bottom());
        const double optionsGap = window.top() - f.bounds("settingPage/pageTitle").top();

        f.open(screens(f.app).settingPage->socialMeteoModeSM);
        const double startModeGap =
            f.bounds("settingPage/socialMeteoModeSM/optionSMM/asBtn").top() -
            f.bounds("settingPage/socialMeteoModeSM/pageTitle").top();
        // The start mode page is left, and given its second to go, before the language page opens
        // from the same settings.
        screens(f.app).settingPage->socialMeteoModeSM->esci();
        f.clock.advance(1000);

        f.open(screens(f.app).languagePage);
        const QRectF list = f.bounds(languages);
        const QRectF lastLanguage = f.bounds(languages + "/optionsLanguages/lang_tr");
        EXPECT_EQ(list.contains(lastLanguage), c.everyLanguageShows);
        // Showing the last language and not scrolling are separate: at 480 × 854 that row is
        // wholly inside, yet the list still scrolls for the room kept below it.
        EXPECT_EQ(screens(f.app).languagePage->scrolls(), c.languagesScroll);
        const double languagesGap =
            list.top() - f.bounds("settingPage/languagePage/pageTitle").top();
        if (c.size == QSize(480, 800)) {
            // The design's own places.
            designOptions = window;
            designLanguages = list;
            EXPECT_EQ(window, QRectF(27, 171, 426, 602));
            EXPECT_EQ(list, QRectF(27, 199, 426, 562));
            optionsUnderTitle = optionsGap;
            languagesUnderTitle = languagesGap;
            startModeUnderTitle = startModeGap;
            continue;
        }
        // Taller: each list starts as far under its title and grows by both margins.
        const double slack = 2 * f.app->margins().height();
        // Gaps are compared, not tops, so a title and its list may move together on a taller
        // screen.
        EXPECT_NEAR(optionsGap, optionsUnderTitle, 0.01);
        EXPECT_NEAR(languagesGap, languagesUnderTitle, 0.01);
        EXPECT_NEAR(startModeGap, startModeUnderTitle, 0.01);
        EXPECT_NEAR(window.height(), designOptions.height() + slack, 0.02);
        EXPECT_NEAR(list.height(), designLanguages.height() + slack, 0.02);
    }
}
