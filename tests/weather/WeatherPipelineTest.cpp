/*
 * Drives the weather pipeline against a fake HTTP layer and a virtual clock, so that retries, time
 * zones and hand-overs run without a network or waiting. A typical test picks a service, calls
 * leggoXML, answers the newest request by hand, and then checks the widgets, the model and the
 * requests sent. With serviceMeteo0 the weather reply is rendered at once; with serviceMeteo1 a
 * second answer, the time zone, has to come first. The request log grows through a test and also
 * holds tracker and maker posts, so counts and indexes depend on the order of the calls.
 */
#include "weather/WeatherPipeline.h"
#include "ads/Tracker.h"
#include "home/Clock.h"
#include "home/Meteo.h"
#include "lang/LangPack.h"
#include "lang/LangPacks.h"
#include "location/PopUpMeteo.h"
#include "model/Model.h"
#include "model/Preferences.h"
#include "pages/OptionsSettings.h"
#include "pages/SettingPage.h"
#include "platform/controls/InputField.h"
#include "platform/controls/TextField.h"
#include "platform/drawing/Fonts.h"
#include "platform/io/Config.h"
#include "platform/io/Storage.h"
#include "platform/scene/Stage.h"
#include "server/Php_comm.h"
#include "support/FakeGeolocation.h"
#include "support/FakeHttp.h"
#include "weather/ForecastDaily.h"
#include "widgets/Condition.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

// A missing file is recorded as a non-fatal failure and gives an empty array, so the test runs on.
// The path starts at the source directory, which makes the working directory irrelevant.
QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(BREVANT_SOURCE_DIR "/tests/weather/fixtures/%1").arg(name));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << f.fileName().toStdString();
        return {};
    }
    return f.readAll();
}

// The offsets are whole seconds written with seven decimals, 3600 as "3600.0000000", so a parser
// has to stop at the point. Each arg call fills the lowest marker left, so a status must not
// contain a marker such as %2.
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

// The pipeline with the real widgets it fills and the real peers it hands over to, on a
// stage of virtual time; nobody answers the requests but the test.
struct Pipeline : ::testing::Test, PreferencesHost, LanguageScreen {
    // The members, widgets included, are built before this body runs. The model is therefore
    // discarded after them, and the settings below go to a fresh instance.
    Pipeline() {
        Model::discardInstance();
        platform::Fonts::load();
        Model::instance().localLangPack = LangPack::embedded();
        clock.setEpochMs(QDateTime(QDate(2026, 12, 23), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        p.initServicesMeteo();
        Model::instance().uniqueUserID = "uid1.2";
    }
    // The model is shared by the whole process, so dropping it keeps one test's city, service or
    // keys out of the next. This body runs before the members are destroyed.
    ~Pipeline() override { Model::discardInstance(); }
    // The choice is written to the model and also handed to the pipeline, so that both agree
    // before a request is made.
    void useService(const char* code) {
        Model::instance().meteoService = code;
        p.useService(code);
    }
    // Changes the time of day but keeps the date, so a test of the day shift varies nothing else.
    void atUtc(int h, int m) {
        clock.setEpochMs(QDateTime(QDate(2026, 12, 23), QTime(h, m), Qt::UTC).toMSecsSinceEpoch());
    }
    // The readings posted to the maker server, as their form fields.
    std::vector<QUrlQuery> posted() const {
        // Rebuilt from the whole log on each call, so it covers everything posted since the test
        // began. A form body has the syntax of a query string, which is why QUrlQuery can parse
        // it.
        std::vector<QUrlQuery> out;
        for (const auto& s : http.sent)
            if (s.request.url.path().endsWith("/plemyWrite.php"))
                out.emplace_back(QString::fromUtf8(s.request.body));
        return out;
    }
    int timeZoneRequests() const { return http.count("/maps/api/timezone/xml"); }
    // Adds the paths of both services, so a retry is noticed whichever service is in use.
    int weatherRequests() const {
        return http.count("/free/v1/weather.ashx") + http.count("/data/2.5/forecast/daily");
    }
    bool revealing() const { return face->myTimer.running(); }
    // Reads the saved file rather than the Preferences object, which proves that the city reached
    // the disk. A file that is absent or cannot be decoded gives an empty string.
    QString storedCity() const {
        QFile f(storage.path(Model::PREFERENCES_XML));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString text = platform::FramedString::decode(f.readAll()).value_or(QString());
        // The first section keeps what follows the opening tag, the second what precedes the
        // closing one: "<defaultCity>Paris</defaultCity>" gives "Paris".
        return text.section("<defaultCity>", 1).section("</defaultCity>", 0, 0);
    }

    // Preferences and LangPacks receive the fixture itself as their host; these callbacks do
    // nothing, so no screen outside the pipeline reacts.
    void startTutorial() override {}
    void applyPreferences(bool) override {}
    void updateAdEverElem() override {}
    void applyLanguage(const QDomElement&, const QString&, const QString&) override {}

    // The order of these members matters, as it is the order of construction: the clock precedes
    // the storage, HTTP layer and stage that take it, the root clip precedes its widgets, and the
    // pipeline comes last because it is given the others. Destruction runs backwards, so the
    // pipeline goes first and the directory last.
    QTemporaryDir dir;
    platform::VirtualClock clock;
    platform::Storage storage{clock, dir.path()};
    FakeHttp http{clock};
    platform::Stage stage{clock};
    platform::Clip* root = new platform::Clip(stage, "root");
    Clock* face = new Clock(root);
    FakeGeolocation geolocation;
    PopUpMeteo* chooser = new PopUpMeteo(root, geolocation, http, "http://geocode.test");
    ForecastDaily* forecast =
        new ForecastDaily(root, http, "http://owm.test", "http://timezone.test");
    SettingPage* settings = new SettingPage(root);
    Php_comm* php_comm = new Php_comm(root, http, "http://maker.test");
    Tracker tracker{http, "http://tracker.test", "7"};
    Preferences preferences{storage, clock, *this};
    LangPacks langPacks{storage, preferences, *php_comm, tracker, *this};
    WeatherPipeline p{clock,
                      http,
                      platform::Config::app(),
                      {.clockFace = *face,
                       .popUpMeteo = *chooser,
                       .forecastDaily = *forecast,
                       .settingPage = *settings,
                       .preferences = preferences,
                       .php_comm = *php_comm,
                       .langPacks = langPacks,
                       .tracker = tracker}};
};

} // namespace

TEST_F(Pipeline, FiveFailuresThenASuccessMakeSixRequests) {
    useService("serviceMeteo0");
    p.leggoXML();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(http.answerLast(false));
        // A failure arms a retry for 3000 ms later. One millisecond short of that the log still
        // holds i + 1 requests; the next millisecond sends another.
        clock.advance(2999);
        EXPECT_EQ(http.sent.size(), std::size_t(i + 1));
        clock.advance(1);
    }
    // The counter holds the failures since the last success. It is still 5 while the sixth request
    // is pending, and the good answer below sets it back to 0.
    EXPECT_EQ(p.tentativi, 5);
    ASSERT_EQ(http.sent.size(), 6u);
    http.answerLast(true, fixture("wwo.xml"));
    EXPECT_EQ(p.tentativi, 0);
    EXPECT_TRUE(revealing());
    EXPECT_EQ(http.count("/matomo.php"), 1); // one search reported, after the retries
}

TEST_F(Pipeline, TwelveFailuresAndNoThirteenthRequest) {
    useService("serviceMeteo0");
    p.leggoXML();
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(http.answerLast(false));
        clock.advance(3000);
    }
    // The twelfth failure arms nothing, so a further minute adds no request. The total of 12 also
    // shows that giving up sends no search report, and the counter is back at 0 instead of staying
    // at 12.
    clock.advance(60000);
    EXPECT_EQ(http.sent.size(), 12u);
    EXPECT_EQ(p.tentativi, 0);
    EXPECT_TRUE(face->arrayDOW.isEmpty());
}

TEST_F(Pipeline, CityBeyondBasicLatinForcesOpenWeatherMap) {
    useService("serviceMeteo0");
    // Plain letters leave the chosen service alone. The "ü" below is sent as its UTF-8 bytes,
    // %C3%BC, and moves the request to the other service. The move lasts: it is written to the
    // model, and both the current and the previous service then point to serviceMeteo1.
    Model::instance().miaLocalita = "Zurich";
    p.leggoXML();
    EXPECT_TRUE(http.lastUrl().contains("/free/v1/weather.ashx?q=Zurich&format=xml"));
    EXPECT_EQ(Model::instance().meteoService, "serviceMeteo0");
    Model::instance().miaLocalita = QString::fromUtf8("Zürich");
    p.leggoXML();
    EXPECT_TRUE(http.lastUrl().contains("/data/2.5/forecast/daily?q=Z%C3%BCrich&mode=xml"))
        << http.lastUrl().toStdString();
    EXPECT_EQ(Model::instance().meteoService, "serviceMeteo1");
    EXPECT_EQ(p.currServiceMeteo(), &p.serviceMeteo1);
    EXPECT_EQ(p.prevServiceMeteo, &p.serviceMeteo1);
}

TEST_F(Pipeline, CityIsOneQueryValue) {
    useService("serviceMeteo1");
    // These names contain characters that have a meaning in a URL. Unencoded, "A&B=C" would end q
    // at "A" and add a parameter B, giving six items instead of five, and "#" would push the rest
    // of the address into the fragment.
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
    // The weather reply triggers exactly one request, the time zone query, so nothing has been
    // tracked or posted at this stage.
    ASSERT_EQ(http.sent.size(), 2u);
    const QUrl tz = http.sent[1].request.url;
    EXPECT_EQ(tz.path(), "/maps/api/timezone/xml");
    // The service takes seconds while the clock counts milliseconds, hence the division. Virtual
    // time does not move between the request and this check, so the two values agree.
    EXPECT_EQ(
        tz.query(),
        QString("location=45.4643,9.1895&timestamp=%1&sensor=true").arg(clock.epochMs() / 1000));
    EXPECT_TRUE(face->arrayDOW.isEmpty()); // not before the time zone is known
    EXPECT_FALSE(revealing());
    EXPECT_EQ(http.count("/matomo.php"), 0);
}

// The sum is the UTC hour plus minutes / 60 plus (raw + dst) / 3600. Above 24 the forecast starts
// a day later, below 0 a day earlier; exactly 0 and exactly 24 leave it alone. At 11:00 with 46800
// s the sum is 24 and Sunday stays, while one minute later it becomes Monday. Days count from
// Sunday as 0, so a step back from it wraps to 6. The unshifted day is Sunday although the clock
// stands on a Wednesday, so it does not come from the clock's date.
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
        // Both results are overwritten first, so a case that renders nothing fails instead of
        // passing on the values of the case before.
        Model::instance().dayFirstForecast = -99;
        face->arrayDOW.clear();
        useService("serviceMeteo1");
        // Set before the request, so that the whole exchange takes place at the time of the case.
        atUtc(c.h, c.m);
        p.leggoXML();
        http.answerLast(true, fixture("owm_daily.xml"));
        // answerLast addresses the newest request, which is the time zone query only because the
        // weather answer above has just caused it. The two answers cannot change places.
        http.answerLast(true, timeZone(c.raw, c.dst));
        ASSERT_EQ(face->arrayDOW.size(), 5) << c.h << ":" << c.m;
        EXPECT_EQ(face->arrayDOW.first(), c.firstKey) << c.h << ":" << c.m << " " << c.raw;
        EXPECT_EQ(Model::instance().dayFirstForecast, c.dayFirst) << c.h << ":" << c.m;
    }
    // The helpers are also checked without a request. Here 23:30 plus one hour is 24.5, which is
    // past 24.
    EXPECT_EQ(WeatherPipeline::dayShift(23, 30, 1), 1);
    EXPECT_EQ(TimeZoneLookup::leadingInteger("3600.0000000"), 3600);
    EXPECT_EQ(TimeZoneLookup::leadingInteger("-18000"), -18000);
    EXPECT_EQ(TimeZoneLookup::leadingInteger("x"), 0);
    // Summer time is added to the raw offset: (19800 + 3600) / 3600 = 6.5 hours. With a status
    // other than OK the offsets are ignored, even if they are readable.
    EXPECT_EQ(TimeZoneLookup::offsetHours(timeZone(19800, 3600)), 6.5);
    EXPECT_EQ(TimeZoneLookup::offsetHours(timeZone(19800, 0, "ZERO_RESULTS")), 0);
    EXPECT_EQ(TimeZoneLookup::offsetHours("<html>"), 0);
    // Too deep to read safely: as a place the service does not know.
    EXPECT_EQ(TimeZoneLookup::offsetHours(
                  QByteArray(timeZone(3600, 0))
                      .replace("<status>", QByteArray("<x>").repeated(1000) +
                                               QByteArray("</x>").repeated(1000) + "<status>")),
              0);
}

TEST_F(Pipeline, TimeZoneThatIsNotOkOrFailsRendersUnshifted) {
    useService("serviceMeteo1");
    // At this hour an accepted offset of 3600 s would give 24.5 and Monday, so Sunday proves that
    // the offset was not used.
    atUtc(23, 30);
    p.leggoXML();
    http.answerLast(true, fixture("owm_daily.xml"));
    http.answerLast(true, timeZone(3600, 0, "ZERO_RESULTS"));
    ASSERT_FALSE(face->arrayDOW.isEmpty());
    EXPECT_EQ(face->arrayDOW.first(), "Sun");
    face->arrayDOW.clear();
    p.leggoXML();
    http.answerLast(true, fixture("owm_daily.xml"));
    // A failed time zone request renders straight away. The clock is not advanced here, so no
    // retry delay is involved.
    http.answer(http.sent.size() - 1, false);
    ASSERT_FALSE(face->arrayDOW.isEmpty());
    EXPECT_EQ(face->arrayDOW.first(), "Sun");
}

TEST_F(Pipeline, WorldWeatherOnlineRendersAtOnceInOrder) {
    useService("serviceMeteo0");
    p.leggoXML();
    http.answerLast(true, fixture("wwo.xml"));
    EXPECT_EQ(timeZoneRequests(), 0);
    // The search is tracked first, then the current conditions and the strip are filled, the
    // reveal starts and the reading is posted.
    ASSERT_GE(http.sent.size(), 3u);
    EXPECT_TRUE(http.sent[1].request.url.toString().contains("Search"))
        << http.sent[1].request.url.toString().toStdString();
    // The dial shows the short name, while the reading posted further down carries the full
    // "Milan, Italy".
    EXPECT_EQ(face->meteoTool->localita->text(), "Milan");
    EXPECT_EQ(face->meteoTool->lastTemperature(), 21);
    EXPECT_EQ(face->meteoTool->umidita->text(), "40%");
    EXPECT_EQ(face->arrayDOW, QStringList({"Sun", "Mon", "Tue", "Wed", "Thu"}));
    EXPECT_EQ(face->lowArr, QStringList({"13", "-3", "12", "11", "14"}));
    EXPECT_EQ(face->highArr, QStringList({"24", "22", "20", "19", "23"}));
    // mc[3] is the fourth day. The expected label is looked up in the table, so the check follows
    // the table if the picture for 386 changes.
    EXPECT_EQ(face->mc[3]->currentLabel(), Condition::serviceMeteo0.value("386"));
    EXPECT_TRUE(revealing());
    const auto readings = posted();
    ASSERT_EQ(readings.size(), 1u);
    const QUrlQuery& r = readings[0];
    EXPECT_EQ(r.queryItemValue("meteo_conditions"), "116"); // already a World Weather Online code
    EXPECT_EQ(r.queryItemValue("humidity"), "40");          // no % sign when posted
    EXPECT_EQ(r.queryItemValue("temperature"), "21");
    EXPECT_EQ(r.queryItemValue("my_location", QUrl::FullyDecoded), "Milan, Italy");
    EXPECT_EQ(r.queryItemValue("uuid"), "uid1.2");
    // Once the reveal has ended, the forecast page loads the same city, once.
    EXPECT_EQ(http.count("/data/2.5/forecast"), 0);
    // The event is raised by hand because the clock is not run to the end of the reveal. The
    // second one must send nothing.
    face->dispatch("getForecastDailyNowEvent");
    face->dispatch("getForecastDailyNowEvent");
    EXPECT_EQ(http.count("/data/2.5/forecast"), 1);
}

TEST_F(Pipeline, OpenWeatherMapReadingIsTranslatedForPosting) {
    useService("serviceMeteo1");
    p.leggoXML();
    http.answerLast(true, fixture("owm_daily.xml"));
    http.answerLast(true, timeZone(3600, 0));
    ASSERT_EQ(posted().size(), 1u);
    // Readings are posted in the numbering of World Weather Online whichever service supplied
    // them, so they can be compared. The translated code also goes into the model, and my_humidity
    // keeps the percent sign that posting removes.
    EXPECT_EQ(posted()[0].queryItemValue("meteo_conditions"), "113");
    EXPECT_EQ(Model::instance().meteo, "113");
    EXPECT_EQ(p.my_humidity, "40%");
    EXPECT_EQ(p.my_condition_label, "Sky is clear");
}

TEST_F(Pipeline, CityNotFoundRepliesOfBothServices) {
    // Both bodies arrive as successful answers, so an unknown city has to be recognised from the
    // content. One service replies in JSON although XML was requested, the other in XML with an
    // error element.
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
        // Closes the window opened by the previous case; otherwise isOpen() would be true without
        // this reply having done anything.
        chooser->chiudiPopUp();
        useService(c.service);
        p.leggoXML();
        http.answerLast(true, c.body);
        EXPECT_TRUE(chooser->isOpen()) << c.service;
        EXPECT_TRUE(chooser->cityNotFound->visible()) << c.service;
        EXPECT_TRUE(face->arrayDOW.isEmpty());
        EXPECT_TRUE(posted().empty());
        EXPECT_EQ(http.count("/matomo.php"), 0); // no search is reported
    }
}

TEST_F(Pipeline, ReplyThatIsNotTheServicesDocumentIsDroppedAndTheWeatherShownStays) {
    // These are delivered as successes too, so none takes the path of a failed request. They range
    // from unclosed markup, through well-formed markup with a foreign root, to documents whose
    // root is right but which nest too deeply or declare an entity.
    const struct {
        const char* what;
        const char* service;
        QByteArray body;
    } cases[] = {
        {"not markup", "serviceMeteo0", "<html><body>Service Unavailable"},
        {"a proxy's error page", "serviceMeteo1",
         "<html><body><h1>502 Bad Gateway</h1><p>%</p></body></html>"},
        {"the other service's reply", "serviceMeteo1", fixture("wwo.xml")},
        {"nested 200 000 deep", "serviceMeteo0",
         "<data>" + QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000) +
             "</data>"},
        {"a document type", "serviceMeteo0",
         "<!DOCTYPE data [<!ENTITY x \"xxxxxxxx\">]><data><current_condition><temp_C>&x;"
         "</temp_C></current_condition></data>"},
    };
    // A good reply comes first, to give the later cases a city, a temperature and a posted reading
    // that must survive.
    useService("serviceMeteo0");
    p.leggoXML();
    http.answerLast(true, fixture("wwo.xml"));
    const QString city = face->meteoTool->localita->text();
    const QString temperature = p.my_temp_c;
    ASSERT_FALSE(temperature.isEmpty());
    const std::size_t postedBefore = posted().size();
    for (const auto& c : cases) {
        useService(c.service);
        p.leggoXML();
        // Taken after leggoXML, so it includes the new weather request but nothing the reply might
        // trigger. The ten seconds that follow span three retry intervals of 3000 ms.
        const int sent = weatherRequests() + timeZoneRequests();
        http.answerLast(true, c.body);
        clock.advance(10000);
        EXPECT_EQ(weatherRequests() + timeZoneRequests(), sent) << c.what; // no retry
        EXPECT_FALSE(chooser->isOpen()) << c.what;
        EXPECT_EQ(p.my_temp_c, temperature) << c.what;
        EXPECT_EQ(face->meteoTool->localita->text(), city) << c.what;
        EXPECT_EQ(posted().size(), postedBefore) << c.what; // no empty reading is posted
    }
}

TEST_F(Pipeline, RetryArmedBeforeANewCityStillFires) {
    useService("serviceMeteo0");
    p.leggoXML();
    http.answerLast(false);
    face->active(true);
    // The pick stays in the pop-up until okPopUpFnct carries it to the model and the preferences
    // file.
    chooser->miaLocalita = "Paris";
    p.okPopUpFnct(); // replaces the pending request; the armed retry goes on
    EXPECT_FALSE(face->shareActive);
    EXPECT_EQ(Model::instance().miaLocalita, "Paris");
    EXPECT_EQ(storedCity(), "Paris"); // written before the request
    clock.advance(3000);
    // Three requests: the failed one, the one for the new city, and the retry. The retry asks for
    // Paris as well, so it uses the city current when it fires, not the one that failed.
    EXPECT_EQ(http.sent.size(), 3u);
    EXPECT_TRUE(http.lastUrl().contains("q=Paris"));
}

TEST_F(Pipeline, ServiceChangeFetchesOnceWhenThePageIsLeft) {
    useService("serviceMeteo1");
    Model::instance().meteoService = "serviceMeteo0";
    // Pressing the button switches the service and saves the choice but sends nothing; the fetch
    // waits until the page is left.
    p.changeServiceBtnFnct();
    EXPECT_EQ(http.sent.size(), 0u);
    EXPECT_EQ(p.currServiceMeteo(), &p.serviceMeteo0);
    EXPECT_TRUE(storage.exists(Model::PREFERENCES_XML));
    // Text typed but not confirmed is replaced by the model's city when the page is left.
    chooser->localitaLbl->setText("Somewhere typed");
    p.controlChangeMeteoServiceFnct();
    EXPECT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(chooser->localitaLbl->text(), "Milan, Italy");
    EXPECT_TRUE(http.lastUrl().contains("/free/v1/weather.ashx"));
    // Leaving again without another change must not fetch a second time.
    p.controlChangeMeteoServiceFnct();
    EXPECT_EQ(http.sent.size(), 1u);
}

TEST_F(Pipeline, OneEntryKeyListGivesThatKeyEveryTime) {
    Model::instance().owmKeys = {"0123456789abcdef0123456789abcdef"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.serviceMeteo1urlPart2(),
                  "&mode=xml&units=metric&cnt=5&APPID=0123456789abcdef0123456789abcdef");
    // urlPart2 is a stored string, so it is rebuilt after the key list changes, while
    // serviceMeteo1urlPart2() gives the current key by itself. Both ask for five days, the length
    // of the strip.
    Model::instance().wwolKeys = {"k"};
    p.updateCurrServiceMeteoPart2();
    EXPECT_EQ(p.serviceMeteo0.urlPart2, "&format=xml&num_of_days=5&includelocation=yes&key=k");
}
