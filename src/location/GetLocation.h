#pragma once

#include "platform/devices/Geolocation.h"
#include "platform/io/Clock.h"
#include "platform/io/Http.h"
#include "platform/scene/Clip.h"

#include <QDomDocument>

#include <optional>

// Finds the user's city from the device position: one fix from the geolocation, then the
// address at that point from the reverse-geocoding service. Invisible; its progress goes out as
// bubbling events ("gpsMessage" with myMessage, "gpsTimeOut", "coordinatesEvent",
// "getMeteoForecast", "getLocality" with localita and coordinates).
class GetLocation : public platform::Clip, private platform::Geolocation::Listener {
    Q_OBJECT
public:
    GetLocation(platform::Clip* parent, platform::Geolocation& geolocation, platform::Http& http,
                QString geocodeBase);

    static constexpr int timeoutMs = 25000;
    static constexpr int updateIntervalMs = 1500;

    QString lat, lon, coordinates;
    QString localita;
    QString myMessage = QStringLiteral("empty message...");
    QDomDocument externalXML;
    bool active = false;
    platform::Timer myTimer;

    void getNow();
    void closeGpsConnectFnct();

    // The reverse-geocoding request for a point.
    QUrl geocodeUrl() const;
    // The city text of a reply ("Milan, Italy", "Italy", "-----"); nothing when the reply has no
    // result.
    static std::optional<QString> localitaOf(const QDomDocument& reply);
    // A reply's bytes as they arrive: counted before any tree is built, and a document only
    // when they are a GeocodeResponse.
    static std::optional<QDomDocument> parseReply(const QByteArray& body);
    // A coordinate as the service takes it: to six decimals, in its shortest form.
    static QString degrees(double value);

private:
    void positionUpdated(double latitude, double longitude) override;
    void positioningOff() override;
    void timedOut();
    void onReply(const QByteArray& body);
    void say(const QString& message);
    void stop();

    platform::Geolocation& geolocation_;
    platform::HttpRequest request_;
    QString geocodeBase_;
};
