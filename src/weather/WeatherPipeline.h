#pragma once

#include "platform/Clock.h"
#include "platform/Http.h"
#include "weather/ServiceMeteo.h"
#include "weather/WeatherDisplay.h"

#include <QDomDocument>
#include <QStringList>

namespace platform {
class Config;
}

// Fetches the weather of the chosen city from the chosen service, retries a failed request,
// recognises a city that is not found, shifts the day labels by the city's time zone, fills
// the home screen and hands the reading over for posting. Also switches services.
class WeatherPipeline {
public:
    WeatherPipeline(platform::Clock& clock, platform::Http& http, const platform::Config& config,
                    WeatherDisplay& display);

    // The two services, built once.
    ServiceMeteo serviceMeteo0, serviceMeteo1;
    ServiceMeteo* currServiceMeteo = nullptr;
    ServiceMeteo* prevServiceMeteo = nullptr;
    void initServicesMeteo();
    QString serviceMeteo0urlPart2() const;
    QString serviceMeteo1urlPart2() const;
    static QString getKey();
    static QString getKey1();
    ServiceMeteo* adapterFor(const QString& codeName);

    int tentativi = 0;
    static constexpr int maxRetries = 10; // retries while tentativi is at most this: 12 requests
    platform::Timer myTimerXML;
    platform::HttpRequest loaderXML;
    platform::HttpRequest loaderURUTLD;
    QDomDocument externalXML;
    QDomDocument URUTLD_XML;
    QString my_postal_code, my_country, my_td_cond, my_temp_c, my_clear_humidity, my_humidity,
        my_condition_label;
    const QStringList giornoSettLabel{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    WeatherDisplay::Reading myData;

    void okPopUpFnct();
    void leggoXML();
    bool checkCharCodeLocalita(const QString& city);
    QString get_xml_url_fl() const;
    void onComplete(const QByteArray& body);
    void ioErrorHandler();
    void leggoXMLtimerComplete();
    void getUtcToLocalDelta(const ServiceMeteo::Position& where);
    void onCompleteURUTLD(const QByteArray& body);
    void renderingData(int shift);
    void getForecastDailyNowFnct();
    void changeServiceBtnFnct();
    void controlChangeMeteoServiceFnct();
    void updateCurrServiceMeteoPart2();
    QString traduceServiceMeteo0(const QString& code) const;

    // The day shift for the city's local date against UTC: +1, -1 or 0.
    static int dayShift(int utcHour, int utcMinute, double offsetHours);
    // The integer value of a text's leading signed digits ("3600.0000000" gives 3600).
    static int leadingInteger(const QString& text);
    // The two replies that mean the city is not known.
    static bool isCityNotFound(const QByteArray& body, const QDomDocument& parsed);

private:
    platform::Clock& clock_;
    const platform::Config& config_;
    WeatherDisplay& display_;
};
