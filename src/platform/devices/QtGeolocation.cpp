/*
 * Feeds a listener with latitude and longitude from a Qt Positioning source, either the system's
 * default or one replaying a log file. Starting first ends the previous run, then builds a fresh
 * source, wires its signals to the listener and sets it going; stopping disconnects the source and
 * gives it up. The listener is held by reference, so it must outlive the run it was passed to.
 */
#include "platform/devices/QtGeolocation.h"

#include <QFileInfo>
#include <QGeoPositionInfoSource>
#include <QUrl>
#include <QVariantMap>

namespace platform {

QtGeolocation::QtGeolocation(QString nmeaLog) : nmeaLog_(std::move(nmeaLog)) {}

// Defined here, where the source's class is complete, because the unique_ptr must be able to
// delete it.
QtGeolocation::~QtGeolocation() = default;

std::unique_ptr<QGeoPositionInfoSource> QtGeolocation::createSource() {
    if (nmeaLog_.isEmpty())
        return std::unique_ptr<QGeoPositionInfoSource>(
            QGeoPositionInfoSource::createDefaultSource(nullptr));
    if (!QFileInfo(nmeaLog_).isReadable())
        return nullptr;
    const QVariantMap parameters{
        {QStringLiteral("nmea.source"), QUrl::fromLocalFile(nmeaLog_).toString()}};
    return std::unique_ptr<QGeoPositionInfoSource>(
        QGeoPositionInfoSource::createSource(QStringLiteral("nmea"), parameters, nullptr));
}

Geolocation::Availability QtGeolocation::availability() const {
    // A named log decides alone: an unreadable one means unsupported, even where the system has a
    // default source.
    if (!nmeaLog_.isEmpty())
        return QFileInfo(nmeaLog_).isReadable() ? Availability::On : Availability::Unsupported;
    if (QGeoPositionInfoSource::availableSources().isEmpty())
        return Availability::Unsupported;
    // Whether the service lets this app in is known only once it is asked: a refusal arrives
    // as an error of the running source.
    return Availability::On;
}

void QtGeolocation::startUpdates(int intervalMs, Listener& listener) {
    stopUpdates();
    source_ = createSource();
    if (!source_) {
        // An unreadable log or a system without a source ends here, and the listener hears of it
        // before this call returns.
        listener.positioningOff();
        return;
    }
    source_->setUpdateInterval(intervalMs);
    QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, this,
                     [&listener](const QGeoPositionInfo& info) {
                         if (info.isValid())
                             listener.positionUpdated(info.coordinate().latitude(),
                                                      info.coordinate().longitude());
                     });
    QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, this,
                     [&listener](QGeoPositionInfoSource::Error error) {
                         // Other errors, such as a timed-out update, do not reach the listener and
                         // leave the source in place.
                         if (error == QGeoPositionInfoSource::AccessError ||
                             error == QGeoPositionInfoSource::ClosedError ||
                             error == QGeoPositionInfoSource::UnknownSourceError)
                             listener.positioningOff();
                     });
    source_->startUpdates();
}

void QtGeolocation::stopUpdates() {
    if (!source_)
        return;
    source_->stopUpdates();
    source_->disconnect(this);
    // Later than now: a source may be stopped from inside its own signal.
    source_.release()->deleteLater();
}

} // namespace platform
