#pragma once

#include <QString>

// What the weather pipeline asks of the rest of the app: the clock face, the current
// conditions, the city chooser, the settings page, the maker server and the forecast page.
// The controller answers by calling its widgets.
class WeatherDisplay {
public:
    virtual ~WeatherDisplay() = default;

    struct Reading { // myData, posted to the maker server
        QString meteo_conditions, my_location, temperature, humidity, uuid;
    };

    virtual void clockActive(bool active) = 0;
    virtual void clockReset() = 0;
    virtual void clockErrorMeteo() = 0;
    virtual void clockClearDays() = 0;
    virtual void clockSetMeteo(int day, const QString& dayKey, const QString& code,
                               const QString& min, const QString& max) = 0;
    virtual void clockStartAnim() = 0;
    virtual void meteoReset() = 0;
    virtual void meteoUpdate(const QString& city, const QString& country, const QString& code,
                             const QString& temperature, const QString& humidity) = 0;

    virtual QString chooserLocalita() = 0;
    virtual bool chooserTextEmpty() = 0;
    virtual void setChooserText(const QString& text) = 0;
    virtual void openChooserNotFound() = 0;

    virtual void showCityInSettings(const QString& city) = 0;
    virtual void showServiceInSettings(const QString& smName, const QString& codeName) = 0;
    virtual void writePreferences() = 0;

    virtual void trackSearch(const QString& city) = 0;
    virtual void readLangPackInitIfStored() = 0;
    virtual void postReading(const Reading& reading) = 0;
    // Arms the one-shot "getForecastDailyNowEvent" handler.
    virtual void armForecastDailyNow() = 0;
    virtual void forecastGetMeteo(const QString& city) = 0;
};
