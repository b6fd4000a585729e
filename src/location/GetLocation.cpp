/*
 * Turns one request for the device's position into a city name. getNow starts position updates and
 * a time limit; the first position ends the wait in positionUpdated, which publishes the
 * coordinates and sends the geocoding request, and onReply checks the answer and announces the
 * city. The active flag marks a search that still awaits its position, and callbacks that come
 * without it are dropped. Results are stored in public members before the event that announces
 * them, because the events carry only a name.
 */
#include "location/GetLocation.h"

#include "model/LangText.h"
#include "platform/io/BoundedXml.h"
#include "platform/scene/Stage.h"

#include <QLocale>
#include <QUrlQuery>

#include <cmath>

GetLocation::GetLocation(platform::Clip* parent, platform::Geolocation& geolocation,
                         platform::Http& http, QString geocodeBase)
    : platform::Clip(parent, QStringLiteral("getLocation")), myTimer(stage().clock(), timeoutMs),
      geolocation_(geolocation), request_(http), geocodeBase_(std::move(geocodeBase)) {
    setVisible(false);
    setTouchTransparent();
    myTimer.onTimeout = [this] { timedOut(); };
    request_.onReply = [this](const QByteArray& body) { onReply(body); };
    // A failed request reports nothing: the message shown stays until the user closes it.
    request_.onFailure = [] {};
}

void GetLocation::say(const QString& message) {
    myMessage = message;
    dispatch(QStringLiteral("gpsMessage"));
}

void GetLocation::getNow() {
    switch (geolocation_.availability()) {
    case platform::Geolocation::Availability::Unsupported:
        say(LangText::named(QStringLiteral("GeolocationNotSupported"),
                            QStringLiteral("Geolocation is not supported!"))());
        return;
    case platform::Geolocation::Availability::Off:
        say(LangText::named(QStringLiteral("GPSnotActive"), QStringLiteral("GPS not active!"))());
        return;
    case platform::Geolocation::Availability::On:
        break;
    }
    // Set before startUpdates, because both listener callbacks return at once while it is false. A
    // call during a running search also gets here and starts the time limit afresh.
    active = true;
    myTimer.reset();
    myTimer.start();
    say(LangText::named(QStringLiteral("GPSreading"), QStringLiteral("GPS reading..."))());
    geolocation_.startUpdates(updateIntervalMs, *this);
}

// Clears active before stopping the updates, so a callback made during the shutdown is ignored. It
// sends no event: a caller that has something to announce does so afterwards.
void GetLocation::stop() {
    myTimer.reset();
    active = false;
    geolocation_.stopUpdates();
}

void GetLocation::closeGpsConnectFnct() {
    if (!active && !myTimer.running())
        return;
    stop();
}

void GetLocation::timedOut() {
    // The search is idle before the event goes out, so a listener may start a new one with getNow
    // at once.
    stop();
    dispatch(QStringLiteral("gpsTimeOut"));
}

void GetLocation::positioningOff() {
    // Refused or lost before a fix: as when the service is switched off.
    if (!active)
        return;
    stop();
    say(LangText::named(QStringLiteral("GPSnotActive"), QStringLiteral("GPS not active!"))());
}

QString GetLocation::degrees(double value) {
    // Six decimals are a tenth of a metre; beyond them a receiver's digits are noise, and
    // binary fractions would show as 47.376900000000006.
    const double rounded = std::round(value * 1e6) / 1e6;
    // Fixed notation keeps exponents out of the address: 0.00001 gives "0.00001", not "1e-05".
    return QString::number(rounded, 'f', QLocale::FloatingPointShortest);
}

QUrl GetLocation::geocodeUrl() const {
    QUrl url(geocodeBase_ + QStringLiteral("/maps/api/geocode/xml"));
    QUrlQuery q;
    // No space after the comma, unlike in coordinates: "45.4642,9.19" here, "45.4642, 9.19" there.
    // Both parts are empty until the first fix.
    q.addQueryItem(QStringLiteral("latlng"), lat + QLatin1Char(',') + lon);
    q.addQueryItem(QStringLiteral("sensor"), QStringLiteral("true"));
    q.addQueryItem(QStringLiteral("language"), QStringLiteral("en"));
    url.setQuery(q);
    return url;
}

void GetLocation::positionUpdated(double latitude, double longitude) {
    // One fix per request: later updates, or any after a time-out, are not ours.
    if (!active)
        return;
    myTimer.reset();
    lat = degrees(latitude);
    lon = degrees(longitude);
    coordinates = lat + QStringLiteral(", ") + lon;
    // Built before the event, so the request is for this fix whatever a listener does to lat and
    // lon.
    const QUrl url = geocodeUrl();
    dispatch(QStringLiteral("coordinatesEvent"));
    geolocation_.stopUpdates();
    request_.get(url);
    dispatch(QStringLiteral("getMeteoForecast"));
    // The search now counts as ended although the geocoding reply is still to come; onReply does
    // not look at this flag.
    active = false;
}

std::optional<QString> GetLocation::localitaOf(const QDomDocument& reply) {
    const QDomElement result = reply.documentElement().firstChildElement(QStringLiteral("result"));
    if (result.isNull())
        return std::nullopt;
    static const QStringList cityTypes{QStringLiteral("locality"),
                                       QStringLiteral("administrative_area_level_3"),
                                       QStringLiteral("administrative_area_level_2"),
                                       QStringLiteral("administrative_area_level_1")};
    QString city, country;
    bool haveCity = false, haveCountry = false;
    // Document order decides, not the rank of the type.
    for (QDomElement c = result.firstChildElement(QStringLiteral("address_component")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("address_component"))) {
        // Only the first type of a component is read; further ones are ignored.
        const QString type = c.firstChildElement(QStringLiteral("type")).text().trimmed();
        const QString name = c.firstChildElement(QStringLiteral("long_name")).text().trimmed();
        // A component without a name names nothing: the city would become ", Italy" or "".
        if (name.isEmpty())
            continue;
        // The first match wins: an administrative_area_level_2 listed before the locality becomes
        // the city, and the locality is then dropped.
        if (!haveCity && cityTypes.contains(type)) {
            city = name + QStringLiteral(", ");
            haveCity = true;
        } else if (!haveCountry && type == QLatin1String("country")) {
            country = name;
            haveCountry = true;
        }
    }
    // The comma travels with the city, so a country alone gives "Italy" and a city alone "Milan,
    // -----".
    return city + (haveCountry ? country : QStringLiteral("-----"));
}

std::optional<QDomDocument> GetLocation::parseReply(const QByteArray& body) {
    // A real reply holds a few results of a few components each.
    static constexpr platform::BoundedXml::Limits limits{12, 5000};
    std::optional<QDomDocument> parsed = platform::BoundedXml::parse(body, limits);
    // An empty document fails here too, as its null root has an empty tag name.
    if (!parsed || parsed->documentElement().tagName() != QLatin1String("GeocodeResponse"))
        return std::nullopt;
    return parsed;
}

void GetLocation::onReply(const QByteArray& body) {
    std::optional<QDomDocument> doc = parseReply(body);
    if (!doc)
        return;
    const std::optional<QString> found = localitaOf(*doc);
    if (!found)
        return;
    // Only a reply with a result gets this far; any other leaves the former city and document in
    // place.
    externalXML = std::move(*doc);
    localita = *found;
    dispatch(QStringLiteral("getLocality"));
}
