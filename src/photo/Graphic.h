#pragma once

#include "platform/scene/Clip.h"

#include <QStringList>

#include <cmath>

class Condition;
namespace platform {
class Panel;
class TextField;
} // namespace platform

// The weather drawn over the photo, and so part of every shared picture: a small clock face,
// the date, the city, the weather of the first forecast slot and an "I'M HERE" caption. It
// lives in the 720 × 720 coordinates of the composition.
class Graphic : public platform::Clip {
    Q_OBJECT
public:
    explicit Graphic(platform::Clip* parent);

    static constexpr double cityWidth = 470, conditionWidth = 218;

    platform::Clip *lS, *lM, *lO;
    platform::TextField* dataText;
    platform::Clip* cityMC;
    platform::TextField* localita;
    Condition* condizioni;
    platform::Clip* conditionText;
    platform::TextField* conditionLabel; // the field inside conditionText, of the same name
    platform::TextField* temperatura;
    platform::TextField* umidita;
    platform::TextField* imhere;
    platform::Panel* imhereBg;
    double _my_temp_c = std::nan("");
    const QStringList mese{"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
    const QStringList giornoSett{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

    // city: as stored ("Milan, Italy"); code: an Open Weather Map code; temperature: whole
    // degrees Celsius as text, or empty; humidity: without "%"; condition: the service's words.
    void updateGraphic(const QString& city, const QString& code, const QString& temperature,
                       const QString& humidity, const QString& condition);
    void updateUnits();
    void resetGraphic();
    // Rewrites the date line in the language in use.
    void setLang();
    // The caption, and its background fitted to it.
    void setCaption(const QString& text);

    // The date line: "5 March, Tuesday" in English.
    static QString dateLine(const QDate& date, const QString& month, const QString& weekday);

protected:
    // The city and the condition fitted to their widths, once the overlay is seen.
    void layOut() override;

private:
    void writeDate();
    static void fitWidth(platform::Clip* holder, double textWidth, double limit);
};
