/*
 * Asks a time-zone service for a place's offset from UTC and hands it on in hours. ask sends the
 * request; a reply goes through offsetHours to onOffset, while a failed request goes to onFailure.
 */
#include "weather/TimeZoneLookup.h"

#include "platform/io/BoundedXml.h"
#include "platform/io/Clock.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>

TimeZoneLookup::TimeZoneLookup(platform::Http& http, platform::Clock& clock, QString base)
    : request_(http), clock_(clock), base_(std::move(base)) {
    // The callbacks are looked up when the answer arrives, so they may be set after construction
    // or left empty.
    request_.onReply = [this](const QByteArray& body) {
        if (onOffset)
            onOffset(offsetHours(body));
    };
    request_.onFailure = [this] {
        if (onFailure)
            onFailure();
    };
}

QUrl TimeZoneLookup::requestUrl(const QString& lat, const QString& lon) const {
    QUrl url(base_ + QStringLiteral("/maps/api/timezone/xml"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("location"), lat + QLatin1Char(',') + lon);
    // The clock counts milliseconds, the request whole seconds.
    q.addQueryItem(QStringLiteral("timestamp"),
                   QString::number(std::llround(clock_.epochMs() / 1000.0)));
    q.addQueryItem(QStringLiteral("sensor"), QStringLiteral("true"));
    url.setQuery(q);
    return url;
}

void TimeZoneLookup::ask(const QString& lat, const QString& lon) {
    request_.get(requestUrl(lat, lon));
}

double TimeZoneLookup::offsetHours(const QByteArray& body) {
    // A document too deep or too large to read safely answers as an unknown place would.
    const QDomDocument doc =
        platform::BoundedXml::parse(body, replyLimits).value_or(QDomDocument());
    // An empty document has a null root whose status reads as empty text, so a rejected body also
    // ends in the 0 below.
    const QDomElement root = doc.documentElement();
    if (root.firstChildElement(QStringLiteral("status")).text().trimmed().toLower() !=
        QLatin1String("ok"))
        return 0;
    // Both values are in seconds: 3600 + 3600 gives 2. Dividing by 3600.0 keeps part hours, so
    // 19800 + 0 gives 5.5.
    return (leadingInteger(root.firstChildElement(QStringLiteral("raw_offset")).text()) +
            leadingInteger(root.firstChildElement(QStringLiteral("dst_offset")).text())) /
           3600.0;
}

// Reads "3600.0" as 3600 and "-18000" as -18000; text without a leading number counts as 0.
int TimeZoneLookup::leadingInteger(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?\d+))"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
