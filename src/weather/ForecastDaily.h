#pragma once

#include "platform/controls/Page.h"
#include "platform/io/Clock.h"
#include "platform/io/Http.h"
#include "weather/TimeZoneLookup.h"

#include <QDateTime>
#include <QDomElement>

#include <array>
#include <cmath>
#include <optional>

class CloseElement;
class DaysDate;
class HourlyFC;
namespace platform {
class ArtAhead;
class FrameClip;
class Picture;
class SwipeAI;
class TextField;
} // namespace platform

// The daily forecast page: lives above the screen and slides down over the home screen. It
// shows Open Weather Map's three-hourly forecast of a city, one calendar day of the city's
// time per horizontal page, and loads in the background whether it is open or not.
class ForecastDaily : public platform::Page {
    Q_OBJECT
public:
    // The base address of the forecast service and of the time-zone service.
    ForecastDaily(platform::Clip* parent, platform::Http& http, QString owmBase,
                  QString timezoneBase);
    ~ForecastDaily() override;

    static constexpr double time = 0.55;
    // Out of sight above the screen: the sheet's bottom, at the screen's bottom, stands above
    // the top of screens up to 1 200 design units tall.
    static constexpr double Yout = -1200, Yin = 0;
    static constexpr double widthPage = 560;
    static constexpr int numRows = 48, numHeaders = 6, numEnds = 6;
    static constexpr int batchSize = 8, batchMs = 50;
    static constexpr int lastPage = 4;

    platform::Clip* days;
    platform::TextField* city;
    platform::Clip* bg_forecast_daily;
    platform::TextField* timeLbl;
    platform::TextField* weatherCondLbl;
    platform::TextField* windLbl;
    platform::FrameClip* updateBtn;
    platform::Picture* plemy_logo_label;
    platform::Picture* plemy_logo_icon;
    platform::SwipeAI* swipe;

    // Made when the first forecast is placed: until then the page shows none of them, and a
    // start that builds no day's rows reaches its first frame sooner.
    std::array<HourlyFC*, numRows> hourlyFcS{};
    std::array<DaysDate*, numHeaders> daysDateS{};
    std::array<CloseElement*, numEnds> closeElementS{};

    QString my_td_cond, my_temp_c, my_humidity, my_condition_label;
    int currPage = 0;
    QString locationLocal;
    QString localLang;

    void getMeteo(const QString& c);
    // Opens at a day's page; -1 keeps the page shown last.
    void entra(int page);
    void entra() override { entra(-1); }
    void setLang(const QDomElement& node);
    void updateUnits();
    // The page's large art, asked to be drawn before the page first slides down, at the
    // scale it will be shown at.
    void drawArtAhead(platform::ArtAhead& ahead) const;

    // The request of the forecast of a city, with a key drawn anew.
    QUrl forecastUrl(const QString& c) const;
    // Plain calendar reading of "YYYY-MM-DDTHH:MM:SS"; invalid when the text is not one.
    static QDateTime getDateByString(const QString& stamp);
    // The display shift for a true offset in hours: a multiple of three, never above it.
    static int displayShift(double offsetHours);
    // "Milan, Lombardy" gives "Milan".
    static QString trimCountry(const QString& name);

    // One three-hour slot's values. Numbers that are missing are NaN (the direction 0).
    struct Slot {
        QDateTime from, to;
        QString code, name, humidity;
        double temperature = NAN, direction = 0, speed = NAN;
        // A slot without readable times cannot be given a day.
        bool dated() const { return from.isValid() && to.isValid(); }
    };
    // What the page reads of a forecast reply; nothing when it is no forecast of a place.
    struct Forecast {
        QString name, country, latitude, longitude;
        QList<Slot> times;
    };
    static std::optional<Forecast> readForecast(const QByteArray& body);

    // The reply being placed, and how far placement has come.
    bool placing() const { return timerDelay.running(); }

private:
    void buildDays();
    void hideAll();
    void onComplete(const QByteArray& body);
    void onCompleteURUTLD(double offsetHours);
    void renderingData(int shift, double offset);
    void forAsync();
    void placeRest();
    // Where the current day's last row ends, with the sheet's edge under it, in the page's
    // coordinates; the sheet's height follows it and the page's place.
    double contentBottom() const;
    void fitSheet();
    void placeSlot(int i);
    void nextPageFnct(platform::Event&);
    void prevPageFnct(platform::Event&);
    void closePageFnct(platform::Event&);
    void tweenPage();
    // Lays out the rows and the header of a day before it comes into view.
    void settleDay(int page);
    void getMeteoBtn(platform::Event&);
    void logoTap(platform::Event&);

protected:
    void placeEdges() override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void leaving() override;
    // The column labels fitted to their widths, once the page is seen.
    void layOut() override;

private:
    platform::HttpRequest loaderXML;
    TimeZoneLookup loaderURUTLD;
    QString owmBase_;
    QList<Slot> slots_;
    platform::Timer timerDelay;
    // Placement state of the load in progress.
    int shift_ = 0;
    int next_ = 0;
    int column_ = 0, row_ = 0, header_ = 0, end_ = 0;
    int lastDay_ = -1;
};
