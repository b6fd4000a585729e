#pragma once

#include "platform/scene/Clip.h"

#include <optional>

class Condition;
class Termometro;
namespace platform {
class Picture;
class TextField;
} // namespace platform

// One row of the social weather list: rank, place and time of a shared reading, its condition,
// its temperature beside a small thermometer and its humidity beside two drops that fill up.
class MeteoDB : public platform::Clip {
    Q_OBJECT
public:
    // index: the row's place in the list, from 1.
    MeteoDB(platform::Clip* parent, int index);

    const int index;

    platform::TextField* num;
    platform::TextField* location;
    platform::TextField* temperature;
    platform::TextField* humidity;
    platform::TextField* dateGMT;
    Condition* condition;
    Termometro* termo;
    platform::Clip* goccia0;
    platform::Clip* goccia1;
    platform::Picture* bgEven;
    platform::Picture* bgOdd;

    // The temperature last shown, in degrees Celsius as it was posted ("--" for none).
    QString temp_c;

    // Texts as the reading was shared; ts is seconds since 1970 UTC.
    void populateData(const QString& code, const QString& place, const QString& temp,
                      const QString& humid, const QString& ts, int rank);
    void updateUnits();

    // The scales of the two drops for a humidity in percent.
    static std::pair<double, double> dropScales(double humidity);
    // "5 - 3 - 2014 @ 09:07:00 GMT"; empty when ts is no time.
    static QString gmtText(const QString& ts);
    // What the temperature field shows for a Celsius text in the units in use.
    static QString temperatureText(const QString& celsius);

    static constexpr double height = 38;

protected:
    void layOut() override;

private:
    platform::Clip* makeDrop(const QString& name, double x);
    // The place whole, at full size; then fitted to its column: shrunk, and cut short if it is
    // still too long.
    void showPlace();
    void fitPlace();

    QString place_; // as it was shared, on one line
};
