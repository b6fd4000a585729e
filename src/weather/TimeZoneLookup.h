#pragma once

#include "platform/io/BoundedXml.h"
#include "platform/io/Http.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace platform {
class Clock;
}

// The time-zone service: how far a place's clock stands from UTC at this moment, raw offset
// and daylight saving together. One question at a time; a new one replaces the one under way.
class TimeZoneLookup {
public:
    TimeZoneLookup(platform::Http& http, platform::Clock& clock, QString base);

    // An answer: the offset in hours, 0 when the service could not tell.
    std::function<void(double offsetHours)> onOffset;
    // No answer: the request failed.
    std::function<void()> onFailure;

    void ask(const QString& lat, const QString& lon);
    void cancel() { request_.cancel(); }
    QUrl requestUrl(const QString& lat, const QString& lon) const;

    // A reply holds a handful of elements two deep.
    static constexpr platform::BoundedXml::Limits replyLimits{8, 256};

    // The offset in a reply: 0 unless its status is OK.
    static double offsetHours(const QByteArray& body);
    // The integer value of a text's leading signed digits ("3600.0000000" gives 3600).
    static int leadingInteger(const QString& text);

private:
    platform::HttpRequest request_;
    platform::Clock& clock_;
    QString base_;
};
