/*
 * Runs the info page inside the whole app, with HTTP answered by the test and time moved by hand.
 * An event on the home clock makes the page ask for its banner; the body given in answer decides
 * whether a "banner" child appears in bannerCont. The other tests open and close the page through
 * app events and touches, follow its link and change its language.
 */
#include "pages/InfoPage.h"
#include "home/Clock.h"
#include "home/OrologioBG.h"
#include "lang/LangPacks.h"
#include "pages/SettingPage.h"
#include "platform/controls/Bitmap.h"
#include "platform/controls/TextField.h"
#include "support/AppFixture.h"
#include "support/Screens.h"
#include "support/UrlRecorder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QUrlQuery>

namespace {

// Encodes a real image, so the page's own decoding is put to work. The default size is the one the
// test expects to find unscaled.
QByteArray picture(const char* format, QSize size = {440, 110}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct Info : AppFixture {
    Info()
        : AppFixture({480, 800}, QDateTime(QDate(2026, 12, 23), QTime(10, 10, 30)),
                     "[services]\nbanner=http://banner.test\ntracker=http://tracker.test\n") {
        clock.advance(100);
    }
    InfoPage* page() const { return screens(app).infoPage; }
    int bannerRequests() const { return http.count("/mobileapp/banner/banner.php"); }
};

} // namespace

TEST(InfoPage, TheRemoteBannerIsAskedOnceAndShownOnlyWhenItIsAPicture) {
    // The fifth body starts with a genuine PNG signature, so looking at the first bytes is not
    // enough to accept it. The last decodes well and is refused for its size alone.
    const struct {
        QByteArray body;
        bool shown;
    } cases[] = {
        {picture("PNG"), true},
        {picture("JPEG"), true},
        {picture("BMP"), false}, // a picture, but not a banner format
        {"<html>Not found</html>", false},
        {QByteArray("\x89PNG\r\n\x1a\n", 8) + "but nothing after", false},
        {picture("PNG", {5000, 10}), false}, // no banner is that large
    };
    for (const auto& c : cases) {
        // A new app for each case, because one app asks only once: the second event below adds no
        // request.
        Info f;
        screens(f.app).bg->clock->dispatch("getBannerEvent");
        screens(f.app).bg->clock->dispatch("getBannerEvent");
        ASSERT_EQ(f.bannerRequests(), 1);
        const QUrl url = f.http.sent.back().request.url;
        EXPECT_EQ(url.path(), "/mobileapp/banner/banner.php");
        EXPECT_EQ(url.query(), "appid=BVT");
        f.http.answerLast(true, c.body);
        // No child and a child of another type both give null, and both count as not shown.
        auto* shown = dynamic_cast<platform::Bitmap*>(f.page()->bannerCont->child("banner"));
        EXPECT_EQ(shown != nullptr, c.shown);
        if (shown) {
            EXPECT_EQ(shown->image().size(), QSize(440, 110)); // unscaled
        }
        EXPECT_TRUE(f.page()->bannerDef->visible());
    }
    // A failure shows nothing and is not tried again.
    Info failing;
    screens(failing.app).bg->clock->dispatch("getBannerEvent");
    failing.http.answerLast(false);
    // A minute of virtual time, in which a scheduled retry would show up as a second request.
    failing.clock.advance(60000);
    EXPECT_EQ(failing.bannerRequests(), 1);
    EXPECT_EQ(failing.page()->bannerCont->child("banner"), nullptr);
}

TEST(InfoPage, VersionLineCompanionLinkAndClosing) {
    EXPECT_EQ(InfoPage::versionLine("Version", 100, ""), "Version: 100 | ");
    Info f;
    EXPECT_TRUE(f.page()->versionTxt->text().startsWith("Version: "));
    f.app->dispatch("infoEvent");
    f.clock.advance(1000);
    ASSERT_TRUE(f.page()->isOpen());
    // Its companion-app banner is reported; the link itself goes to the desktop's opener.
    UrlRecorder opener;
    // The handler is global to the process and points at a local object, so it must be unset
    // before opener goes out of scope.
    QDesktopServices::setUrlHandler("https", &opener, "open");
    // Taken after the clock has moved on, so that the point is where the opened page has the link.
    const QPointF aa = f.page()->bannerDef->child("aa")->toStage({0, 0});
    f.stage.press(aa);
    f.stage.release(aa);
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(opener.opened, QList<QUrl>({QUrl(f.config.value("links", "companionApp"))}));
    EXPECT_EQ(f.http.count("/matomo.php"), 1);
    // Settings from the menu replace it; a right swipe closes it too.
    f.app->dispatch("settEvent");
    EXPECT_FALSE(f.page()->isOpen());
    f.clock.advance(1000);
    screens(f.app).settingPage->esci();
    f.app->dispatch("infoEvent");
    f.clock.advance(1000);
    f.stage.press({100, 400});
    // Moves 200 to the right at the same height; the page counts as closed at once, before any
    // time passes.
    f.stage.release({300, 400});
    EXPECT_FALSE(f.page()->isOpen());
}

TEST(InfoPage, TheStoreLinkFollowsTheLanguage) {
    Info f;
    // Fetched once and read again after the change: the same field gets the new text.
    const auto* store = static_cast<platform::TextField*>(f.page()->bannerDef->child("store"));
    EXPECT_EQ(store->text(), QString::fromUtf8("Get it on the store \u203A"));
    f.app->langPacks().clickRadioLangBtnFnct("pt");
    EXPECT_EQ(store->text(), QString::fromUtf8("Dispon\u00edvel na loja \u203A"));
}
