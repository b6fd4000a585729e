#pragma once

#include "model/Reading.h"
#include "platform/io/Clock.h"
#include "platform/io/Http.h"
#include "weather/ServiceMeteo.h"
#include "weather/TimeZoneLookup.h"

#include <QDomDocument>
#include <QStringList>

class Clock;
class ForecastDaily;
class LangPacks;
class Php_comm;
class PopUpMeteo;
class Preferences;
class SettingPage;
class Tracker;
namespace platform {
class Config;
}

// Fetches the weather of the chosen city from the chosen service, retries a failed request,
// recognises a city that is not found, shifts the day labels by the city's time zone, fills
// the home screen and hands the reading over for posting. Also switches services.
class WeatherPipeline {
public:
    // What the pipeline works with: the clock face it fills (it holds the current conditions),
    // the city chooser it reads and re-opens, and the peers it hands its results to.
    struct Peers {
        Clock& clockFace;
        PopUpMeteo& popUpMeteo;
        ForecastDaily& forecastDaily;
        SettingPage& settingPage;
        Preferences& preferences;
        Php_comm& php_comm;
        LangPacks& langPacks;
        Tracker& tracker;
    };

    WeatherPipeline(platform::Clock& clock, platform::Http& http, const platform::Config& config,
                    Peers peers);

    // The two services, built once.
    ServiceMeteo serviceMeteo0, serviceMeteo1;
    // The service in use is the stored choice (Model::meteoService), World Weather Online
    // for a code it does not know; prevServiceMeteo is the one the weather shown came from.
    ServiceMeteo* currServiceMeteo();
    const ServiceMeteo* currServiceMeteo() const;
    ServiceMeteo* prevServiceMeteo = nullptr;
    void initServicesMeteo();
    QString serviceMeteo0urlPart2() const;
    QString serviceMeteo1urlPart2() const;
    static QString getKey();
    static QString getKey1();
    ServiceMeteo* adapterFor(const QString& codeName);
    // The adapter of a stored service code is the one in use from now on, and counts as the
    // one the weather shown came from; an unknown code changes nothing.
    void useService(const QString& codeName);

    int tentativi = 0;
    static constexpr int maxRetries = 10; // retries while tentativi is at most this: 12 requests
    platform::Timer myTimerXML;
    platform::HttpRequest loaderXML;
    TimeZoneLookup loaderURUTLD;
    QDomDocument externalXML;
    QString my_postal_code, my_country, my_td_cond, my_temp_c, my_clear_humidity, my_humidity,
        my_condition_label;
    const QStringList giornoSettLabel{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    Reading myData;

    void okPopUpFnct();
    void leggoXML();
    bool checkCharCodeLocalita(const QString& city);
    QString get_xml_url_fl() const;
    void onComplete(const QByteArray& body);
    void ioErrorHandler();
    void leggoXMLtimerComplete();
    void onCompleteURUTLD(double offsetHours);
    void renderingData(int shift);
    void getForecastDailyNowFnct();
    void changeServiceBtnFnct();
    void controlChangeMeteoServiceFnct();
    void updateCurrServiceMeteoPart2();
    QString traduceServiceMeteo0(const QString& code) const;

    // The day shift for the city's local date against UTC: +1, -1 or 0.
    static int dayShift(int utcHour, int utcMinute, double offsetHours);
    // The two replies that mean the city is not known.
    static bool isCityNotFound(const QByteArray& body, const QDomDocument& parsed);

private:
    platform::Clock& clock_;
    const platform::Config& config_;
    Peers peers_;
};
