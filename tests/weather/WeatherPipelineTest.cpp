#include "weather/WeatherPipeline.h"
#include "model/Model.h"
#include "platform/Config.h"
#include "support/FakeHttp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrlQuery>

namespace {

QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(BREVANT_SOURCE_DIR "/tests/weather/fixtures/%1").arg(name));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << f.fileName().toStdString();
        return {};
    }
    return f.readAll();
}

QByteArray timeZone(int raw, int dst, const char* status = "OK") {
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n<TimeZoneResponse>\n  <status>%1</status>\n"
               "  <raw_offset>%2.0000000</raw_offset>\n  <dst_offset>%3.0000000</dst_offset>\n"
               "</TimeZoneResponse>\n")
        .arg(status)
        .arg(raw)
        .arg(dst)
        .toUtf8();
}

// Records what the pipeline asks of the screen, in order.
struct Screen : WeatherDisplay {
    QStringList log;
    QStringList dayKeys;
    std::vector<Reading> posted;
    QString chooserCity = "Milan, Italy";
    QString chooserText;
    void clockActive(bool a) override { log << QString("active %1").arg(a); }
    void clockReset() override { log << "reset"; }
    void clockErrorMeteo() override { log << "errorMeteo"; }
    void clockClearDays() override {
        log << "clearDays";
        dayKeys.clear();
    }
    void clockSetMeteo(int day, const QString& key, const QString& code, const QString& min,
                       const QString& max) override {
        log << QString("setMeteo %1 %2 %3 %4 %5").arg(day).arg(key, code, min, max);
        dayKeys << key;
    }
    void clockStartAnim() override { log << "startAnim"; }
    void meteoReset() override { log << "resetMeteo"; }
    void meteoUpdate(const QString& city, const QString& country, const QString& code,
                     const QString& t, const QString& h) override {
        log << QString("updateMeteo %1|%2|%3|%4|%5").arg(city, country, code, t, h);
    }
    QString chooserLocalita() override { return chooserCity; }
    bool chooserTextEmpty() override { return chooserText.isEmpty(); }
    void setChooserText(const QString& t) override { chooserText = t; }
    void openChooserNotFound() override { log << "cityNotFound"; }
    void showCityInSettings(const QString& c) override { log << "settingsCity " + c; }
    void showServiceInSettings(const QString& n, const QString&) override {
        log << "settingsService " + n;
    }
    void writePreferences() override { log << "writePreferences"; }
    void trackSearch(const QString& c) override { log << "track " + c; }
    void readLangPackInitIfStored() override {}
    void postReading(const Reading& r) override {
        log << "post";
        posted.push_back(r);
    }
    void armForecastDailyNow() override { log << "armForecast"; }
    void forecastGetMeteo(const QString& c) override { log << "forecast " + c; }
};

struct Pipeline : ::testing::Test {
    Pipeline() {
        Model::discardInstance();
        clock.setEpochMs(QDateTime(QDate(2026, 12, 23), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        p.initServicesMeteo();
        Model::instance().uniqueUserID = "uid1.2";
    }
    ~Pipeline() override { Model::discardInstance(); }
    void useService(const char* code) {
        Model::instance().meteoService = code;
        p.currServiceMeteo = p.prevServiceMeteo = p.adapterFor(code);
        Model::instance().currServiceMeteo = p.currServiceMeteo;
    }
    void atUtc(int h, int m) {
        clock.setEpochMs(QDateTime(QDate(2026, 12, 23), QTime(h, m), Qt::UTC).toMSecsSinceEpoch());
    }
    platform::VirtualClock clock;
    FakeHttp http{clock};
    Screen screen;
    WeatherPipeline p{clock, http, platform::Config::app(), screen};
};

} // namespace

TEST_F(Pipeline, FiveFailuresThenASuccessMakeSixRequests) {
    useService("serviceMeteo0");
    p.leggoXML();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(http.answerLast(false));
        clock.advance(2999);
        EXPECT_EQ(http.sent.size(), std::size_t(i + 1));
        clock.advance(1);
    }
    EXPECT_EQ(p.tentativi, 5);
    ASSERT_EQ(http.sent.size(), 6u);
    http.answerLast(true, fixture("wwo.xml"));
    EXPECT_EQ(p.tentativi, 0);
    EXPECT_TRUE(screen.log.contains("startAnim"));
}

TEST_F(Pipeline, TwelveFailuresAndNoThirteenthRequest) {
    useService("serviceMeteo0");
    p.leggoXML();
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(http.answerLast(false));
        clock.advance(3000);
    }
    clock.advance(60000);
    EXPECT_EQ(http.sent.size(), 12u);
    EXPECT_EQ(p.tentativi, 0);
    EXPECT_FALSE(screen.log.contains("startAnim"));
}

TEST_F(Pipeline, CityBeyondBasicLatinForcesOpenWeatherMap) {
    useService("serviceMeteo0");
    Model::instance().miaLocalita = "Zurich";
    p.leggoXML();
    EXPECT_TRUE(http.lastUrl().contains("/free/v1/weather.ashx?q=Zurich&format=xml"));
    EXPECT_EQ(Model::instance().meteoService, "serviceMeteo0");
    Model::instance().miaLocalita = QString::fromUtf8("Zürich");
    p.leggoXML();
    EXPECT_TRUE(http.lastUrl().contains("/data/2.5/forecast/daily?q=Z%C3%BCrich&mode=xml"))
        << http.lastUrl().toStdString();
    EXPECT_EQ(Model::instance().meteoService, "serviceMeteo1");
    EXPECT_EQ(Model::instance().currServiceMeteo, &p.serviceMeteo1);
    EXPECT_EQ(p.prevServiceMeteo, &p.serviceMeteo1);
    EXPECT_TRUE(screen.log.contains("settingsService Open Weather Map"));
}

TEST_F(Pipeline, CityIsOneQueryValue) {
    useService("serviceMeteo1");
    for (const char* city : {"Milan, Italy", "A&B=C", "Sea #1 + more"}) {
        Model::instance().miaLocalita = city;
        p.leggoXML();
        const QUrl url = http.sent.back().request.url;
        const QUrlQuery q(url);
        EXPECT_EQ(q.queryItemValue("q", QUrl::FullyDecoded), city) << url.toString().toStdString();
        EXPECT_EQ(q.queryItems().size(), 5) << city; // q, mode, units, cnt, APPID
    }
}

TEST_F(Pipeline, OpenWeatherMapAsksTheTimeZoneInOrder) {
    useService("serviceMeteo1");
    p.leggoXML();
    http.answerLast(true, fixture("owm_daily.xml"));
    ASSERT_EQ(http.sent.size(), 2u);
    const QUrl tz = http.sent[1].request.url;
    EXPECT_EQ(tz.path(), "/maps/api/timezone/xml");
    EXPECT_EQ(
        tz.query(),
        QString("location=45.4643,9.1895&timestamp=%1&sensor=true").arg(clock.epochMs() / 1000));
    EXPECT_FALSE(screen.log.contains("startAnim")); // not before the time zone is known
}

TEST_F(Pipeline, DayShiftFromTheCitysOffset) {
    const struct {
        int h, m, raw, dst;
        int shift;
        const char* firstKey;
        int dayFirst;
    } cases[] = {
        {23, 30, 3600, 0, 1, "Mon", 1},                                  // sum 24.5
        {0, 30, -18000, 0, -1, "Sat", 6},                                // sum -4.5
        {23, 0, 3600, 0, 0, "Sun", 0},                                   // exactly 24
        {0, 0, 0, 0, 0, "Sun", 0},                                       // exactly 0
        {20, 0, 19800, 0, 1, "Mon", 1},                                  // +5.5 h: 25.5
        {18, 0, 19800, 0, 0, "Sun", 0},                                  // 23.5
        {9, 0, -36000, 0, -1, "Sat", 6},                                 // -10 h
        {11, 0, 46800, 0, 0, "Sun", 0},                                  // +13 h: exactly 24
        {11, 1, 46800, 0, 1, "Mon", 1},   {23, 0, 0, 3600, 0, "Sun", 0}, // summer time counts
    };
    for (const auto& c : cases) {
        Model::instance().dayFirstForecast = -99;
        screen.dayKeys.clear();
        useService("serviceMeteo1");
        atUtc(c.h, c.m);
        p.leggoXML();
        http.answerLast(true, fixture("owm_daily.xml"));
        http.answerLast(true, timeZone(c.raw, c.dst));
        ASSERT_EQ(screen.dayKeys.size(), 5) << c.h << ":" << c.m;
        EXPECT_EQ(screen.dayKeys.first(), c.firstKey) << c.h << ":" << c.m << " " << c.raw;
        EXPECT_EQ(Model::instance().dayFirstForecast, c.dayFirst) << c.h << ":" << c.m;
    }
    EXPECT_EQ(WeatherPipeline::dayShift(23, 30, 1), 1);
    EXPECT_EQ(WeatherPipeline::leadingInteger("3600.0000000"), 3600);
    EXPECT_EQ(WeatherPipeline::leadingInteger("-18000"), -18000);
    EXPECT_EQ(WeatherPipeline::leadingInteger("x"), 0);
}

TEST_F(Pipeline, TimeZoneThatIsNotOkOrFailsRendersUnshifted) {
    useService("serviceMeteo1");
    atUtc(23, 30);
    p.leggoXML();
    http.answerLast(true, fixture("owm_daily.xml"));
    http.answerLast(true, timeZone(3600, 0, "ZERO_RESULTS"));
    EXPECT_EQ(screen.dayKeys.first(), "Sun");
    screen.dayKeys.clear();
    p.leggoXML();
    http.answerLast(true, fixture("owm_daily.xml"));
    http.answerLast(false);
    EXPECT_EQ(screen.dayKeys.first(), "Sun");
}

TEST_F(Pipeline, WorldWeatherOnlineRendersAtOnceInOrder) {
    useService("serviceMeteo0");
    p.leggoXML();
    http.answerLast(true, fixture("wwo.xml"));
    EXPECT_EQ(http.sent.size(), 1u); // no time-zone request
    EXPECT_EQ(screen.log,
              QStringList({"track Milan, Italy", "updateMeteo Milan, Italy|Italy|116|21|40%",
                           "clearDays", "setMeteo 0 Sun 113 13 24", "setMeteo 1 Mon 176 -3 22",
                           "setMeteo 2 Tue 119 12 20", "setMeteo 3 Wed 386 11 19",
                           "setMeteo 4 Thu 113 14 23", "startAnim", "post", "armForecast"}));
    ASSERT_EQ(screen.posted.size(), 1u);
    const auto& r = screen.posted[0];
    EXPECT_EQ(r.meteo_conditions, "116"); // already a World Weather Online code
    EXPECT_EQ(r.humidity, "40");          // no % sign when posted
    EXPECT_EQ(r.temperature, "21");
    EXPECT_EQ(r.my_location, "Milan, Italy");
    EXPECT_EQ(r.uuid, "uid1.2");
}

TEST_F(Pipeline, OpenWeatherMapReadingIsTranslatedForPosting) {
    useService("serviceMeteo1");
    p.leggoXML();
    http.answerLast(true, fixture("owm_daily.xml"));
    http.answerLast(true, timeZone(3600, 0));
    ASSERT_EQ(screen.posted.size(), 1u);
    EXPECT_EQ(screen.posted[0].meteo_conditions, "113");
    EXPECT_EQ(Model::instance().meteo, "113");
    EXPECT_EQ(p.my_humidity, "40%");
    EXPECT_EQ(p.my_condition_label, "Sky is clear");
}

TEST_F(Pipeline, CityNotFoundRepliesOfBothServices) {
    const struct {
        const char* service;
        QByteArray body;
    } cases[] = {
        {"serviceMeteo1", R"({"message":"","cod":"404"})"},
        {"serviceMeteo0",
         "<?xml version=\"1.0\"?>\n<data>\n  <error>\n    <msg>Unable to find any "
         "matching weather location to the query submitted!</msg>\n  </error>\n</data>\n"},
    };
    for (const auto& c : cases) {
        screen.log.clear();
        useService(c.service);
        p.leggoXML();
        http.answerLast(true, c.body);
        EXPECT_EQ(screen.log, QStringList({"cityNotFound", "errorMeteo"})) << c.service;
    }
}

TEST_F(Pipeline, ReplyThatIsNotXmlIsDroppedWithoutRetry) {
    useService("serviceMeteo0");
    p.leggoXML();
    http.answerLast(true, "<html><body>Service Unavailable");
    clock.advance(10000);
    EXPECT_EQ(http.sent.size(), 1u);
    EXPECT_TRUE(screen.log.isEmpty());
}

TEST_F(Pipeline, RetryArmedBeforeANewCityStillFires) {
    useService("serviceMeteo0");
    p.leggoXML();
    http.answerLast(false);
    screen.chooserCity = "Paris";
    p.okPopUpFnct(); // replaces the pending request; the armed retry goes on
    clock.advance(3000);
    EXPECT_EQ(http.sent.size(), 3u);
    EXPECT_TRUE(http.lastUrl().contains("q=Paris"));
    EXPECT_EQ(screen.log.mid(0, 6), QStringList({"active 0", "resetMeteo", "reset",
                                                 "settingsCity Paris", "writePreferences"})
                                            .mid(0, 5) +
                                        QStringList());
}

TEST_F(Pipeline, ServiceChangeFetchesOnceWhenThePageIsLeft) {
    useService("serviceMeteo1");
    Model::instance().meteoService = "serviceMeteo0";
    p.changeServiceBtnFnct();
    EXPECT_EQ(http.sent.size(), 0u);
    EXPECT_EQ(Model::instance().currServiceMeteo, &p.serviceMeteo0);
    EXPECT_TRUE(screen.log.contains("settingsService World Weather Online"));
    screen.chooserText = "Somewhere typed";
    p.controlChangeMeteoServiceFnct();
    EXPECT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(screen.chooserText, "Milan, Italy");
    EXPECT_TRUE(http.lastUrl().contains("/free/v1/weather.ashx"));
    p.controlChangeMeteoServiceFnct();
    EXPECT_EQ(http.sent.size(), 1u);
}

TEST_F(Pipeline, OneEntryKeyListGivesThatKeyEveryTime) {
    Model::instance().owmKeys = {"0123456789abcdef0123456789abcdef"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.serviceMeteo1urlPart2(),
                  "&mode=xml&units=metric&cnt=5&APPID=0123456789abcdef0123456789abcdef");
    Model::instance().wwolKeys = {"k"};
    p.updateCurrServiceMeteoPart2();
    EXPECT_EQ(p.serviceMeteo0.urlPart2, "&format=xml&num_of_days=5&includelocation=yes&key=k");
}
