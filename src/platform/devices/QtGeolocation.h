#pragma once

#include "platform/devices/Geolocation.h"

#include <QObject>
#include <QString>

#include <memory>

class QGeoPositionInfoSource;

namespace platform {

// The desktop's position through Qt Positioning: the platform's default source (GeoClue on
// Linux), or, when an NMEA log is named, Qt's NMEA plugin replaying that log, which is how a
// demo or a test gives the app a position.
class QtGeolocation : public QObject, public Geolocation {
    Q_OBJECT
public:
    explicit QtGeolocation(QString nmeaLog = {});
    ~QtGeolocation() override;

    Availability availability() const override;
    void startUpdates(int intervalMs, Listener& listener) override;
    void stopUpdates() override;

private:
    std::unique_ptr<QGeoPositionInfoSource> createSource();

    QString nmeaLog_;
    std::unique_ptr<QGeoPositionInfoSource> source_;
};

} // namespace platform
