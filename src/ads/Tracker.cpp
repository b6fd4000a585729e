#include "ads/Tracker.h"

#include <QRandomGenerator>

Tracker::Tracker(platform::Http& http, QString trackerBase, QString siteId)
    : http_(http), base_(std::move(trackerBase)), siteId_(std::move(siteId)) {}

QUrl Tracker::pageViewUrl(const QString& path) const {
    if (base_.isEmpty())
        return {};
    // Each value is encoded whole, so a city with "&" or "+" stays one value. All four go in
    // one pass: a second arg() would take the "%2F" of an encoded value for its own marker.
    auto enc = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    const QString query = QStringLiteral("idsite=%1&rec=1&apiv=1&action_name=%2&url=%3&rand=%4")
                              .arg(enc(siteId_), enc(path), enc("app://brevant" + path),
                                   QString::number(QRandomGenerator::global()->generate()));
    return QUrl(base_ + QStringLiteral("/matomo.php?") + query, QUrl::StrictMode);
}

void Tracker::tracciaPagina(const QString& path) {
    const QUrl url = pageViewUrl(path);
    if (url.isEmpty())
        return;
    inFlight_.remove_if([](const platform::HttpRequest& r) { return !r.pending(); });
    inFlight_.emplace_back(http_);
    inFlight_.back().get(url);
}
