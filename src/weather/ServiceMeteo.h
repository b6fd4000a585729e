#pragma once

#include "platform/io/BoundedXml.h"

#include <QDomDocument>
#include <QString>

#include <functional>
#include <optional>

// One weather service: how to address it and how to read each value the home screen needs
// out of its XML reply, so the rest of the app sees one shape of data.
class ServiceMeteo {
public:
    struct Position {
        QString lat, lon;
    };
    using Reply = QDomDocument;

    QString smName;
    QString codeName;
    QString urlPart1;
    QString urlPart2;
    // The root element of the service's replies: any other document is not its answer.
    QString replyRoot;

    // Far more than any forecast of either service holds (the three-hourly one has about 500
    // elements, four deep).
    static constexpr platform::BoundedXml::Limits replyLimits{16, 10000};

    std::function<std::optional<Position>(const Reply&)> utcTime;
    std::function<QString(const Reply&)> my_td_cond;
    std::function<QString(const Reply&)> my_temp_c;
    std::function<QString(const Reply&)> my_clear_humidity;
    std::function<QString(const Reply&)> weatherDesc;
    std::function<QString(const Reply&, int day)> my_cond;
    std::function<QString(const Reply&, int day)> temp_min_c;
    std::function<QString(const Reply&, int day)> temp_max_c;
    std::function<int(const Reply&)> firstDayForecast;
    std::function<QString(const Reply&)> my_country;

    // World Weather Online and Open Weather Map; urlPart2 is composed by the caller.
    static ServiceMeteo worldWeatherOnline(const QString& apiBase);
    static ServiceMeteo openWeatherMap(const QString& apiBase);

    // Day of the week (0 = Sunday) of a date written year-month-day.
    static int getDayBySubstr(const QString& date);
    // "light rain" -> "Light rain".
    static QString capitalizeCase(const QString& text);
    // Nearest whole number, halves upwards, as text; empty text stays empty.
    static QString roundedText(const QString& number);
};
