/*
 * Follows a position fix to its end: the coordinates become a geocoding request, the XML reply
 * becomes a city, the city goes into the model and the preferences file, and one weather request
 * follows. Fake geolocation and HTTP objects let the tests deliver fixes, refusals and replies by
 * hand, and the clock moves only when advanced, so time limits are checked to the millisecond. The
 * text of the message card shows which stage was reached. The parsing of a reply and the
 * formatting of degrees are tested without the app.
 */
#include "location/GetLocation.h"
#include "home/Clock.h"
#include "home/OrologioBG.h"
#include "location/PopUpMessage.h"
#include "location/PopUpMeteo.h"
#include "model/Preferences.h"
#include "platform/controls/Panel.h"
#include "platform/controls/TextField.h"
#include "platform/scene/SceneBounds.h"
#include "support/AppFixture.h"
#include "support/Screens.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

// Each component is written "type=name" and split at the first equals sign, so "country=" gives an
// empty name. Names go into the XML unescaped and must hold no markup characters.
QByteArray geocodeReply(const QStringList& components) {
    QString xml = "<GeocodeResponse><status>OK</status><result><type>route</type>";
    for (const QString& c : components) {
        const QString type = c.section('=', 0, 0), name = c.section('=', 1);
        // The short name and the second type are decoys: a reader taking the wrong name would
        // answer "x".
        xml += "<address_component><long_name>" + name +
               "</long_name><short_name>x</short_name><type>" + type +
               "</type><type>political</type></address_component>";
    }
    // A second result with a proper locality. The route-only case expects "-----", so a search
    // that went past the first result would show up as "Elsewhere".
    xml += "</result><result><address_component><long_name>Elsewhere</long_name>"
           "<type>locality</type></address_component></result></GeocodeResponse>";
    return xml.toUtf8();
}

} // namespace

// Position in the reply decides, not precision: Lombardy listed before Milan gives "Lombardy,
// Italy". A country alone stands by itself, a city without a country gets "-----" in the country's
// place, and with neither the whole answer is "-----". Routes and postal codes do not count as a
// city.
TEST(GetLocation, TheCityIsTheFirstMatchingComponentInDocumentOrder) {
    const struct {
        QStringList components;
        const char* localita;
    } cases[] = {
        {{"route=Via Roma", "locality=Milan",
          "administrative_area_level_2=Metropolitan City of Milan", "country=Italy"},
         "Milan, Italy"},
        {{"administrative_area_level_1=Lombardy", "locality=Milan", "country=Italy"},
         "Lombardy, Italy"},
        {{"country=Italy"}, "Italy"},
        {{"locality=Milan"}, "Milan, -----"},
        {{"route=Nowhere"}, "-----"},
        {{"postal_code=20121", "administrative_area_level_3=Milano", "country=Italy"},
         "Milano, Italy"},
        // Components without a name are passed over.
        {{"locality= ", "administrative_area_level_1=Lombardy", "country=", "country=Italy"},
         "Lombardy, Italy"},
    };
    for (const auto& c : cases) {
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(geocodeReply(c.components)));
        EXPECT_EQ(GetLocation::localitaOf(doc), QString(c.localita)) << c.localita;
    }
    QDomDocument none;
    none.setContent(QByteArray("<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>"));
    // With no result element there is no answer at all, unlike a result that names nothing usable,
    // which gives "-----".
    EXPECT_FALSE(GetLocation::localitaOf(none));
}

namespace {

// The app with the chooser's GPS button pressed.
struct Fix : AppFixture {
    // No time passes after the GPS press, so the times in the tests using this fixture count from
    // it.
    Fix() {
        clock.advance(100);
        app->dispatch("clickMeteoTool");
        screens(app).popUpMeteo->cliGps();
    }
    GetLocation* gps() const { return screens(app).popUpMeteo->getLocation; }
    QString message() const { return screens(app).popUpMessage->message->text(); }
    int geocodeRequests() const { return http.count("/maps/api/geocode/xml"); }
};

} // namespace

TEST(GetLocation, TheReadingMessageIsInTheLanguageInUse) {
    AppFixture f;
    f.clock.advance(100);
    f.app->langPacks().clickRadioLangBtnFnct("de");
    f.app->dispatch("clickMeteoTool");
    screens(f.app).popUpMeteo->cliGps();
    EXPECT_EQ(screens(f.app).popUpMessage->message->text(), "GPS wird gelesen...");
}

TEST(GetLocation, TheMessageCardHidesTheFaceBeneathIt) {
    // The two screens have different proportions, 5:3 and 20:9, so the card must cover the button
    // in both layouts.
    for (QSize screen : {QSize(480, 800), QSize(1080, 2400)}) {
        SCOPED_TRACE(screen.height());
        AppFixture f(screen);
        f.clock.advance(100);
        f.app->dispatch("clickMeteoTool");
        screens(f.app).popUpMeteo->cliGps();
        f.clock.advance(1000);
        auto* card = static_cast<platform::Panel*>(screens(f.app).popUpMessage->child("card"));
        // The camera button whole under it, and nothing seen through it.
        EXPECT_TRUE(platform::sceneBounds(*card).contains(
            platform::sceneBounds(*screens(f.app).bg->clock->sharelBtn)));
        // Opaque stops and a clip alpha of 1 are both needed, since either one alone could let the
        // face show through. gradient() is null for a plain brush, so the card has to be painted
        // with a gradient.
        for (const QGradientStop& stop : card->brush().gradient()->stops())
            EXPECT_EQ(stop.second.alpha(), 255);
        EXPECT_EQ(screens(f.app).popUpMessage->alpha(), 1);
    }
}

TEST(GetLocation, AFixIsGeocodedStoredAndFetchedOnce) {
    Fix f;
    EXPECT_FALSE(screens(f.app).popUpMeteo->isOpen());
    EXPECT_TRUE(screens(f.app).popUpMessage->active);
    EXPECT_EQ(f.message(), "GPS reading...");
    EXPECT_EQ(f.geolocation.intervalMs, 1500);
    f.clock.advance(3000);
    f.geolocation.send(40.7128, -74.006);
    EXPECT_FALSE(f.geolocation.updating());
    EXPECT_EQ(f.gps()->coordinates, "40.7128, -74.006");
    EXPECT_EQ(f.message(), "Get new weather forecast.");
    ASSERT_EQ(f.geocodeRequests(), 1);
    const QUrl url = f.http.sent.back().request.url;
    // The request joins the two numbers with a bare comma, while the stored text has a space after
    // it.
    EXPECT_EQ(url.query(QUrl::FullyDecoded), "latlng=40.7128,-74.006&sensor=true&language=en");
    f.clock.advance(30000); // no time-out after a fix
    EXPECT_NE(f.message(), "GPS timeout.");

    // Taken after the geocoding request and before its reply, so the loop below counts only what
    // the reply sets off.
    const std::size_t before = f.http.sent.size();
    f.http.answerLast(true, geocodeReply({"locality=New York", "country=United States"}));
    const Model& m = Model::instance();
    EXPECT_EQ(m.miaLocalita, "New York, United States");
    EXPECT_EQ(m.coordinates, "40.7128, -74.006");
    EXPECT_FALSE(screens(f.app).popUpMessage->active);
    // Written, read back, and exactly one weather request for the new city.
    f.clock.advance(100);
    int weather = 0;
    // Paths of either weather service count towards the same total, so one request to each would
    // fail as well.
    for (std::size_t i = before; i < f.http.sent.size(); ++i)
        if (f.http.sent[i].request.url.path().endsWith("/forecast/daily") ||
            f.http.sent[i].request.url.path().endsWith("/weather.ashx"))
            ++weather;
    EXPECT_EQ(weather, 1);
    EXPECT_TRUE(f.http.lastUrl().contains("New%20York")) << f.http.lastUrl().toStdString();
    QFile file(f.storage.path(Model::PREFERENCES_XML));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<defaultCity>New York, United States</defaultCity>"));
}

TEST(GetLocation, AReplyNestedTooDeepOrNoXmlIsPassedOver) {
    Fix f;
    f.geolocation.send(45.4643, 9.1895);
    QByteArray deep;
    // Fifty thousand tags opened and none closed: too deep and also not well formed. The reply
    // names no city, so the one checked below was there before.
    for (int i = 0; i < 50000; ++i)
        deep += "<a>";
    f.http.answerLast(true, "<GeocodeResponse><result>" + deep);
    EXPECT_EQ(Model::instance().miaLocalita, "Milan, Italy");
    EXPECT_TRUE(screens(f.app).popUpMessage->active); // the last message stays until closed
}

TEST(GetLocation, CoordinatesInTheirShortestForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {47.0 + 22.614 / 60, "47.3769"}, {-74.006, "-74.006"}, {8.5417, "8.5417"}, {0, "0"},
        {45.46430049, "45.4643"},        {-0.0000004, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLocation::degrees(c.value), c.text) << c.value;
}

TEST(GetLocation, UpdatesAfterTheFirstFixAreIgnored) {
    Fix f;
    // Kept from before the first fix, because that fix stops the updates; calling it directly
    // delivers a second position all the same.
    platform::Geolocation::Listener* l = f.geolocation.listener;
    ASSERT_NE(l, nullptr);
    l->positionUpdated(45.4643, 9.1895);
    l->positionUpdated(48.85, 2.35); // late, from a source that has not stopped yet
    EXPECT_EQ(f.geocodeRequests(), 1);
    EXPECT_EQ(f.gps()->coordinates, "45.4643, 9.1895");
}

TEST(GetLocation, TheTimeOutShowsItsTextAndTheMessageClosesTwoSecondsLater) {
    Fix f;
    // The limit is 25,000 ms: one millisecond short of it the source is still running.
    f.clock.advance(24999);
    EXPECT_TRUE(f.geolocation.updating());
    f.clock.advance(1);
    EXPECT_FALSE(f.geolocation.updating());
    EXPECT_EQ(f.message(), "GPS timeout.");
    // The fake has no listener from here on, so the closing that follows comes from the clock
    // alone.
    f.geolocation.listener = nullptr;
    f.clock.advance(1999);
    EXPECT_TRUE(screens(f.app).popUpMessage->active);
    f.clock.advance(1);
    EXPECT_FALSE(screens(f.app).popUpMessage->active);
    EXPECT_FALSE(f.app->messageClosing());
}

TEST(GetLocation, BackDuringAFixStopsItWithNoTimeOut) {
    Fix f;
    f.clock.advance(2000);
    const QPointF at = screens(f.app).popUpMessage->backBtn->toStage({0, 0});
    f.stage.press(at);
    f.stage.release(at);
    EXPECT_FALSE(screens(f.app).popUpMessage->active);
    EXPECT_FALSE(f.geolocation.updating());
    EXPECT_FALSE(f.gps()->active);
    // Goes past the 25 seconds, so a time-out left pending by the back button would have replaced
    // the text.
    f.clock.advance(30000);
    EXPECT_NE(f.message(), "GPS timeout.");
    EXPECT_EQ(f.geocodeRequests(), 0);
}

TEST(GetLocation, NoServiceOrAServiceThatIsOff) {
    const struct {
        platform::Geolocation::Availability availability;
        const char* message;
    } cases[] = {
        {platform::Geolocation::Availability::Unsupported, "Geolocation is not supported!"},
        {platform::Geolocation::Availability::Off, "GPS not active!"},
    };
    for (const auto& c : cases) {
        AppFixture f;
        f.clock.advance(100);
        // Set once the app is running but before the press, so availability must be looked up when
        // the button is used.
        f.geolocation.available = c.availability;
        screens(f.app).popUpMeteo->cliGps();
        EXPECT_EQ(screens(f.app).popUpMessage->message->text(), c.message);
        // The source is not even started in these cases, unlike the refusal below, which comes
        // after a start.
        EXPECT_EQ(f.geolocation.starts, 0);
        f.clock.advance(30000);
        EXPECT_EQ(screens(f.app).popUpMessage->message->text(), c.message); // no time-out follows
    }
    // A service that refuses once asked.
    Fix f;
    f.geolocation.refuse();
    EXPECT_EQ(f.message(), "GPS not active!");
    // The refusal must also cancel the time-out, or its text would replace this one at 25 seconds.
    f.clock.advance(30000);
    EXPECT_EQ(f.message(), "GPS not active!");
}
