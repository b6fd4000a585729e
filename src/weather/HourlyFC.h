#pragma once

#include "platform/scene/Clip.h"

#include <QDateTime>
#include <QDomElement>

class Condition;
namespace platform {
class Picture;
class TextField;
} // namespace platform

// One three-hour slot of the daily forecast page: hours, condition picture and text,
// temperature and humidity, wind direction and speed, over a stripe. Made once, hidden, and
// refilled for every load.
class HourlyFC : public platform::Clip {
    Q_OBJECT
public:
    HourlyFC(platform::Clip* container, const QString& name);

    static constexpr double widthPage = 560;
    static constexpr double firstRowY = 193;
    static constexpr double rowPitch = 66;

    platform::TextField* timeFrom;
    platform::TextField* timeTo;
    Condition* condition;
    platform::TextField* weatherCond;
    platform::TextField* temp;
    platform::TextField* humidity;
    platform::Clip* windarrow;
    platform::TextField* windSpeed;
    platform::Picture* bg;

    // Kept for redraws in other units and languages.
    double _my_temp_c = 0;
    double _my_wind_speed = 0;
    QString weatherCondOriginal;
    QString localLang;

    void setDataFC(const QDateTime& from, const QDateTime& to, const QString& code,
                   const QString& name, const QString& translated, double direction, double speed,
                   double temperature, const QString& humidityText, int column, int row);
    void hideThis();
    void setLang(const QDomElement& node);
    void updateUnits();

    // Where row r of column x stands in the page's container, and its stripe's opacity.
    static QPointF placeOf(int column, int row);
    static double stripeAlpha(int row) { return row % 2 == 0 ? 0.3 : 0.15; }

    // The texts of the current units: "13°" or "55°F"; "3.3" + unit or "7.3" + unit.
    static QString temperatureText(double celsius, bool metric);
    static QString windNumber(double mps, bool metric);
    // Halves upward, towards positive infinity, and the shortest form of the number.
    static double roundHalfUp(double v, int decimals = 0);
    static QString shortest(double v);

protected:
    // Fits the texts to their columns: measuring them is the costly part of a slot, and only
    // worth it once the slot is seen.
    void layOut() override;

private:
    void drawTemperature();
    void drawWind();
    QString humidityText_;
};
