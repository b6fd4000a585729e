/*
 * Checks that page views leave the app as HTTP requests with the right content. The first test
 * drives a Tracker directly over a fake HTTP client and takes the sent URL apart. The second
 * raises events on pages of the full app and follows them to the request, with the tracker's
 * address supplied through the settings text.
 */
#include "ads/Tracker.h"
#include "pages/InfoPage.h"
#include "photo/Camera.h"
#include "support/AppFixture.h"
#include "support/FakeHttp.h"
#include "support/Screens.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

TEST(Tracker, APageViewCarriesThePathWhole) {
    platform::VirtualClock clock;
    FakeHttp http{clock};
    Tracker tracker(http, "http://tracker.test", "7");
    // The second path holds spaces, an ampersand, a comma, a non-ASCII letter, a literal %2F and a
    // plus. Put into the query without escaping, it would be cut at the ampersand or come back
    // changed.
    for (const QString& path : {QString("/Bvt/LanguageVersion:130"),
                                QString::fromUtf8("/Bvt/Search/Rock & Roll, Zürich %2F+")}) {
        SCOPED_TRACE(path.toStdString());
        tracker.tracciaPagina(path);
        ASSERT_FALSE(http.sent.empty());
        const QUrl url = http.sent.back().request.url;
        ASSERT_TRUE(url.isValid());
        EXPECT_EQ(url.path(), "/matomo.php");
        const QUrlQuery q(url);
        EXPECT_EQ(q.queryItemValue("idsite"), "7");
        EXPECT_EQ(q.queryItemValue("action_name", QUrl::FullyDecoded), path);
        EXPECT_EQ(q.queryItemValue("url", QUrl::FullyDecoded), "app://brevant" + path);
        bool number = false;
        q.queryItemValue("rand").toULongLong(&number);
        EXPECT_TRUE(number);
        // An unescaped ampersand would start a further item, so the count guards the escaping too.
        EXPECT_EQ(q.queryItems().size(), 6);
    }
    // Fire and forget: a failed hit is dropped, and nothing is sent again for it.
    const std::size_t sent = http.sent.size();
    ASSERT_TRUE(http.answerLast(false));
    // A virtual minute gives a delayed resend time to show up.
    clock.advance(60000);
    EXPECT_EQ(http.sent.size(), sent);
    // Without a tracker nothing is sent.
    http.sent.clear();
    Tracker none(http, "", "7");
    none.tracciaPagina("/Bvt/QMKonPlayStore");
    EXPECT_TRUE(http.sent.empty());
}

// The reports the controller makes for the events of the pages, each raised by the page that
// raises it in the app.
TEST(Tracker, ThePagesReportsReachTheTracker) {
    AppFixture f({480, 800}, QDateTime(QDate(2026, 12, 23), QTime(10, 10, 30)),
                 "[services]\ntracker=http://tracker.test\n");
    f.clock.advance(100);
    const struct {
        platform::Clip* sender;
        const char* event;
        QString path;
    } cases[] = {
        {screens(f.app).camera, "tracciaShare", "/Bvt/ShareToSN/Milan, Italy"},
        {screens(f.app).camera, "tracciaSelectPhoto", "/Bvt/SelectPhotoFromLocal"},
        {screens(f.app).camera, "tracciaShotPhoto", "/Bvt/ShotPhotoFromCamera"},
        {screens(f.app).infoPage, "tracciaGetQMK", "/Bvt/QMKonPlayStore"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Emptied for each row, so that the count of one below is this event's request alone.
        f.http.sent.clear();
        c.sender->dispatch(c.event);
        ASSERT_EQ(f.http.count("/matomo.php"), 1);
        EXPECT_EQ(QUrlQuery(f.http.sent.back().request.url)
                      .queryItemValue("action_name", QUrl::FullyDecoded),
                  c.path);
    }
}
