// The app against our own servers on loopback: brevant-devservices for the weather and
// brevant-maker-server for the social weather, the parameters and the language pack.
#include "home/Clock.h"
#include "home/Meteo.h"
#include "home/OrologioBG.h"
#include "location/PopUpMessage.h"
#include "location/PopUpMeteo.h"
#include "model/LangText.h"
#include "model/Preferences.h"
#include "platform/controls/InputField.h"
#include "platform/controls/TextField.h"
#include "platform/io/Storage.h"
#include "support/LiveApp.h"
#include "support/Screens.h"
#include "support/ServerProcess.h"
#include "weather/WeatherPipeline.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

// Both macros are supplied by the build and have to expand to string literals, which is what
// QStringLiteral accepts.
const QString bin = QStringLiteral(BREVANT_BINARY_DIR);
const QString src = QStringLiteral(BREVANT_SOURCE_DIR);

struct Servers {
    // Both servers are launched while the object is constructed, so a test must create it before
    // the LiveApp that connects to them. Passing another makerIni lets a test publish different
    // settings; the database path is fresh for each object either way.
    explicit Servers(const QString& makerIni = src + "/maker-server/brevant-maker.ini")
        : dev(bin + "/brevant-devservices", {}),
          maker(bin + "/brevant-maker-server",
                {"--db", db.filePath("maker.sqlite"), "--config", makerIni}) {}
    // Points every service at the two processes: %1 becomes the dev server's address and %2 the
    // maker's. The text ends with a newline, so a caller can append a further section, as the GPS
    // test does with [location].
    QString ini() const {
        return QStringLiteral(
                   "[services]\nwwo=%1\nowm=%1\ntimezone=%1\ngeocode=%1\nmaker=%2\nbanner=%2\n"
                   "tracker=%1\n")
            .arg(dev.base(), maker.base());
    }
    // Fetches the dev server's log anew on each call, one request per line in the order received.
    // Dropping empty parts keeps a final newline from counting as a request, so size() and the
    // indexes can be used directly. Requests to the maker server are not in it.
    QStringList requests() const {
        return QString::fromUtf8(controlRequest("GET", dev.base() + "/_requests"))
            .split('\n', Qt::SkipEmptyParts);
    }
    // Declared before the processes because members are initialised in this order and maker's
    // arguments ask db for a path. Destruction runs in reverse, so the directory is removed after
    // both process objects are gone.
    QTemporaryDir db;
    ServerProcess dev;
    ServerProcess maker;
};

// True once all five forecast days are on screen: the day label visible with text, and the maximum
// filled and faded in to full alpha. The alpha check makes a wait on this function last until the
// fade has ended, not just until the data is there.
bool stripFilled(tovrinmain* app) {
    Clock* clock = screens(app).bg->clock;
    for (int i = 0; i < 5; ++i)
        if (!clock->dayL[i]->visible() || clock->dayL[i]->text().isEmpty() ||
            clock->maxL[i]->text().isEmpty() || clock->maxL[i]->alpha() < 1)
            return false;
    return true;
}

// Preferences for a city of our choosing, as a first run would have written them.
void storePreferencesFor(const QString& dataDir, const QString& city) {
    // The model is a shared instance, so values left by an earlier test would otherwise be written
    // into these preferences too.
    Model::discardInstance();
    Model& m = Model::instance();
    m.miaLocalita = city;
    m.uniqueUserID = "uid1798000000000.123456789";
    platform::VirtualClock clock;
    platform::Storage storage(clock, dataDir);
    storage.write(Model::PREFERENCES_XML,
                  *platform::FramedString::encode(Preferences::preferencesText(m)));
    // Dropped again so that the city cannot reach the app through memory; it has to be read back
    // from the stored file.
    Model::discardInstance();
}

} // namespace

// No data directory is passed, so no city has been stored and the app falls back to Milan, Italy.
TEST(LocalServices, FirstRunFetchesMilanFromOpenWeatherMapWithItsTimeZone) {
    Servers s;
    ASSERT_TRUE(s.dev.running() && s.maker.running());
    LiveApp live(s.ini());
    ASSERT_TRUE(live.runUntil([&] { return stripFilled(live.app); }));
    const QStringList sent = s.requests();
    // Guards the two indexed reads below, and prints the log when too few requests were made.
    ASSERT_GE(sent.size(), 2) << sent.join('\n').toStdString();
    // The city travels percent-encoded, so "Milan, Italy" becomes Milan%2C%20Italy. The key is
    // masked in the log, which is why asterisks are compared here.
    EXPECT_TRUE(sent[0].startsWith(
        "GET /data/2.5/forecast/daily?q=Milan%2C%20Italy&mode=xml&units=metric&cnt=5&APPID=****"))
        << sent[0].toStdString();
    EXPECT_TRUE(sent[1].startsWith("GET /maps/api/timezone/xml?location="))
        << sent[1].toStdString();
    EXPECT_TRUE(sent[1].endsWith("&sensor=true"));
    for (const QString& line : s.requests())
        std::printf("  sent: %s\n", qPrintable(line));
}

TEST(LocalServices, UnknownCityOpensTheChooserWithItsNotice) {
    Servers s;
    QTemporaryDir data;
    // The city has to be on disk before LiveApp is created, since the app requests the weather for
    // it on its own at start.
    storePreferencesFor(data.path(), "Atlantis Under The Sea");
    LiveApp live(s.ini(), data.path());
    ASSERT_TRUE(live.runUntil([&] { return screens(live.app).popUpMeteo->isOpen(); }));
    EXPECT_TRUE(screens(live.app).popUpMeteo->cityNotFound->visible());
    EXPECT_FALSE(stripFilled(live.app));
}

TEST(LocalServices, FiveFailedRequestsThenTheSixthSucceeds) {
    Servers s;
    // The fault is armed before the app exists, so that the very first weather request already
    // meets it.
    controlRequest("POST", s.dev.base() + "/_faults?mode=fail&count=5");
    LiveApp live(s.ini());
    ASSERT_TRUE(live.runUntil([&] { return stripFilled(live.app); }));
    // Five failures plus the one that succeeds make six requests. A retry after the success would
    // give seven, and giving up early would leave the strip empty and fail the wait above.
    EXPECT_EQ(s.requests().filter("/data/2.5/forecast/daily").size(), 6);
    // The attempt counter is back at zero after the success, so a later failure starts with the
    // full number of retries.
    EXPECT_EQ(live.app->weather().tentativi, 0);
}

TEST(LocalServices, AReplyNestedTwoHundredThousandDeepIsDroppedAndTheWeatherStays) {
    Servers s;
    LiveApp live(s.ini());
    ASSERT_TRUE(live.runUntil([&] { return stripFilled(live.app); }));
    // Temperature and city are noted while the good forecast is shown, to be compared after the
    // bad reply.
    const QString temperature = live.app->weather().my_temp_c;
    const QString city = screens(live.app).bg->clock->meteoTool->localita->text();
    controlRequest("POST", s.dev.base() + "/_faults?mode=deep&count=1");
    // Counted before the new request, so the last check can look at the difference. A difference
    // of 1 also shows that the refused reply had not set off a retry by then.
    const int weatherRequests = s.requests().filter("/data/2.5/forecast/daily").size();
    live.app->weather().leggoXML();
    // The reply has arrived and been refused once the request is no longer awaited.
    ASSERT_TRUE(live.runUntil([&] { return !live.app->weather().loaderXML.pending(); }));
    EXPECT_TRUE(stripFilled(live.app));
    EXPECT_EQ(live.app->weather().my_temp_c, temperature);
    EXPECT_EQ(screens(live.app).bg->clock->meteoTool->localita->text(), city);
    EXPECT_EQ(s.requests().filter("/data/2.5/forecast/daily").size(), weatherRequests + 1);
}

TEST(MakerServer, ReadingIsPostedAndReadBackAndTheParametersApplied) {
    Servers s;
    LiveApp live(s.ini());
    Model& m = Model::instance();
    // The marker "righe" appears in the model once the maker server's answer has arrived, so the
    // parse below does not run on an empty string.
    ASSERT_TRUE(live.runUntil([&] { return m.myJsonString.contains("righe"); }));
    const QJsonObject reply = QJsonDocument::fromJson(m.myJsonString.toUtf8()).object();
    const QJsonArray rows = reply["righe"].toArray();
    ASSERT_FALSE(rows.isEmpty());
    const QJsonObject mine = rows[0].toObject();
    EXPECT_EQ(mine["location"].toString(), "Milan, Italy");
    EXPECT_EQ(mine["conditions"].toString(), m.meteo);
    // Readings are compared as strings. QJsonValue::toString() gives an empty string for a JSON
    // number, so this also requires the server to send them back as text.
    EXPECT_EQ(mine["temperature"].toString(), live.app->weather().my_temp_c);
    EXPECT_EQ(mine["humidity"].toString(), live.app->weather().my_clear_humidity);
    ASSERT_TRUE(live.runUntil([&] { return m.showNumMaxInterst == 3; },
                              5000)); // from the server's settings
    EXPECT_TRUE(m.showADMob);
    EXPECT_FALSE(m.showEverADMob);
}

TEST(MakerServer, HigherAnnouncedPackIsDownloadedStoredAndApplied) {
    // A server that publishes pack 130, whose English "Min" reads differently.
    QTemporaryDir publish;
    QFile pack(src + "/assets/lang/bvt_lang_pack.xml");
    ASSERT_TRUE(pack.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(pack.readAll());
    // Both replacements need this exact text in the source pack. If its version moves on from 129,
    // nothing is replaced here and the wait for 130 below times out.
    text.replace("<version>129</version>", "<version>130</version>");
    text.replace("<Min>Min:</Min>", "<Min>Low:</Min>");
    QFile out(publish.filePath("pack.xml"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    QFile ini(src + "/maker-server/brevant-maker.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QString settings = QString::fromUtf8(ini.readAll());
    // The copied settings live in a temporary directory, beside pack.xml. The published/ paths are
    // made absolute because, being relative, they would no longer lead to the source tree from
    // there.
    settings.replace("langPack4Ver=129", "langPack4Ver=130")
        .replace("langPack=../assets/lang/bvt_lang_pack.xml", "langPack=pack.xml")
        .replace("document=published/", "document=" + src + "/maker-server/published/")
        .replace("banner=published/", "banner=" + src + "/maker-server/published/");
    QFile iniOut(publish.filePath("maker.ini"));
    ASSERT_TRUE(iniOut.open(QIODevice::WriteOnly));
    iniOut.write(settings.toUtf8());
    // Closing flushes the settings to disk before the server process is started to read them.
    iniOut.close();

    Servers s(publish.filePath("maker.ini"));
    ASSERT_TRUE(s.maker.running()) << s.maker.output().toStdString();
    // The app holds pack 129 from an earlier download.
    QTemporaryDir data;
    QFile stored(data.filePath(Model::LANGUAGE_PACK_XML));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    // The earlier readAll() left the position at the end; without going back, the stored pack
    // would be empty.
    pack.seek(0);
    stored.write(pack.readAll());
    stored.close();
    LiveApp live(s.ini(), data.path());
    Model& m = Model::instance();
    ASSERT_TRUE(live.runUntil([&] { return m.langDocVersion == 130; }))
        << m.langDocVersion << " " << m.myJsonString.toStdString() << " stored "
        << live.storage.exists(Model::LANGUAGE_PACK_XML);
    EXPECT_TRUE(live.storage.exists(Model::LANGUAGE_PACK_XML));
    EXPECT_EQ(LangText::text("Min"), "Low:");
    // The new pack can be in the model before the labels are redrawn, hence a second wait. Only
    // the start is compared, because the temperature follows the label.
    ASSERT_TRUE(live.runUntil(
        [&] { return screens(live.app).bg->clock->minL[0]->text().startsWith("Low:"); }, 5000))
        << screens(live.app).bg->clock->minL[0]->text().toStdString();
}

TEST(LocalServices, ASearchArrivesAtTheTrackerWithTheCityExactly) {
    Servers s;
    QTemporaryDir data;
    const QString city = QString::fromUtf8("São Paulo, Brazil");
    storePreferencesFor(data.path(), city);
    LiveApp live(s.ini(), data.path());
    ASSERT_TRUE(live.runUntil([&] { return stripFilled(live.app); }));
    QStringList hits;
    ASSERT_TRUE(live.runUntil([&] {
        // The matches are kept in the outer variable, so the checks below use the same list that
        // ended the wait.
        hits = s.requests().filter(QRegularExpression("^GET /matomo\\.php\\?"));
        return !hits.isEmpty();
    }));
    ASSERT_EQ(hits.size(), 1) << hits.join('\n').toStdString();
    // Cutting four characters removes "GET ", leaving "/matomo.php?idsite=1&...", which QUrl
    // parses as a relative address with a query.
    const QUrlQuery q(QUrl(hits[0].mid(4)).query());
    // Full decoding turns the UTF-8 escapes back into letters, %C3%A3 into ã, so the accented city
    // can be compared as written.
    EXPECT_EQ(q.queryItemValue("action_name", QUrl::FullyDecoded), "/Bvt/Search/" + city);
    EXPECT_EQ(q.queryItemValue("url", QUrl::FullyDecoded), "app://brevant/Bvt/Search/" + city);
    EXPECT_EQ(q.queryItemValue("idsite"), "1");
    // Nothing else about the user goes with it.
    QStringList names;
    for (const auto& [name, value] : q.queryItems())
        names << name;
    // queryItems() keeps the order of the query, so this list fixes the order of the parameters as
    // well as their names. An added parameter fails the test.
    EXPECT_EQ(names, QStringList({"idsite", "rec", "apiv", "action_name", "url", "rand"}));
}

TEST(LocalServices, TheGpsFindsTheCityStoresItAndFetchesItsWeather) {
    Servers s;
    LiveApp live(s.ini() + "[location]\nnmea=" + src + "/tools/devservices/demo-position.nmea\n");
    // Milan must be in place first: the wait below ends when the city differs from it.
    ASSERT_TRUE(live.runUntil([&] { return stripFilled(live.app); }));
    live.app->dispatch("clickMeteoTool");
    screens(live.app).popUpMeteo->cliGps();
    const Model& m = Model::instance();
    // The log is replayed in real time: virtual time holds still meanwhile, so that the fix's
    // time-out cannot race ahead of it.
    ASSERT_TRUE(live.runUntil([&] { return m.miaLocalita != "Milan, Italy"; }, 0))
        << screens(live.app).popUpMessage->message->text().toStdString();
    EXPECT_EQ(m.miaLocalita, QString::fromUtf8("Zürich, Switzerland"));
    EXPECT_TRUE(m.coordinates.startsWith("47.3769")) << m.coordinates.toStdString();
    ASSERT_TRUE(live.runUntil([&] {
        // The clock shows just the part before the comma, while the model and the preferences keep
        // "Zürich, Switzerland".
        return screens(live.app).bg->clock->meteoTool->localita->text() ==
               QString::fromUtf8("Zürich");
    }));
    QFile prefs(live.storage.path(Model::PREFERENCES_XML));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(prefs.readAll())
                    .contains(QString::fromUtf8("<defaultCity>Zürich, Switzerland</defaultCity>")));
    const QStringList geocode = s.requests().filter("/maps/api/geocode/xml");
    ASSERT_EQ(geocode.size(), 1);
    // The position is sent with four decimals and a plain comma, unlike the encoded comma in the
    // weather request's city.
    EXPECT_TRUE(geocode[0].contains("latlng=47.3769,8.5417&sensor=true&language=en"))
        << geocode[0].toStdString();
}

TEST(LocalServices, ATypedCityIsConfirmedWithEnterAndFetched) {
    Servers s;
    LiveApp live(s.ini());
    ASSERT_TRUE(live.runUntil([&] { return stripFilled(live.app); }));
    live.app->dispatch("clickMeteoTool");
    // The field's own origin is converted to stage coordinates, so the click lands on it wherever
    // the chooser is laid out. Press and release together focus it for the typing that follows.
    const QPointF field = screens(live.app).popUpMeteo->localitaLbl->toStage({0, 0});
    live.stage.press(field);
    live.stage.release(field);
    live.stage.typeText("new YORK");
    live.stage.keyDown(platform::Key::Enter);
    // Checked without waiting, so Enter must update the model at once. The first letter is raised
    // and the rest lowered: "new YORK" becomes "New york".
    EXPECT_EQ(Model::instance().miaLocalita, "New york");
    // Shown as confirmed, once its weather has come.
    ASSERT_TRUE(live.runUntil([&] {
        return screens(live.app).bg->clock->meteoTool->localita->text() == "New york" &&
               screens(live.app).bg->clock->meteoTool->lastTemperature().has_value();
    }));
    EXPECT_FALSE(s.requests().filter("q=New%20york").isEmpty());
    EXPECT_FALSE(screens(live.app).popUpMeteo->isOpen());
}
