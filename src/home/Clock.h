#pragma once

#include "platform/io/Clock.h"
#include "platform/scene/Clip.h"

#include <QStringList>

#include <array>

class Condition;
class DayMC;
class DaySett;
class Meteo;
class ShareTool;
namespace platform {
class Panel;
class TextField;
} // namespace platform

// The home screen's analogue clock face. It turns the time into the angles of its hands,
// carries the home screen's registers, and shows a strip of five daily forecasts that it
// reveals element by element once the weather has been drawn.
class Clock : public platform::Clip {
    Q_OBJECT
public:
    explicit Clock(platform::Clip* parent);

    platform::Clip* lS; // second hand
    platform::Clip* lM; // minute hand
    platform::Clip* lO; // hour hand

    Meteo* meteoTool;
    platform::Panel* meteoToolBtn; // invisible, over meteoTool
    ShareTool* shareTool;
    platform::Panel* sharelBtn; // invisible, over shareTool
    DaySett* settTool;
    DayMC* dayTool;
    std::array<Condition*, 5> mc{};
    std::array<platform::TextField*, 5> dayL{}, minL{}, maxL{};

    // Index 0–4 of the day icon tapped last.
    int daysNum = -1;
    // Day-name keys and temperatures (whole °C as text, or "--") as given to setMeteo.
    QStringList arrayDOW, lowArr, highArr;
    // The order in which the strip's elements are revealed: day by day, and within a day the
    // icon, the name, the minimum and the maximum.
    const QStringList arrObj;
    int nn = 0;
    platform::Timer myTimer;

    // The fade of one strip element; a new fade redirects a running one from where it stands.
    struct Fade {
        platform::Clip* target = nullptr;
        void continueTo(double alpha, double seconds) const;
    };
    std::array<Fade, 20> twA{};

    bool shareActive = false;
    bool firstTime = true;
    // The current condition in the service's English words, for the face's spoken summary.
    QString conditionWords;

    // What the face reads aloud: the time and the weather ("10:42, Milan, Italy, 6°c, 67%,
    // few clouds"), and the five days.
    QString summary() const;
    QString daysSummary() const;

    void setOra(int h, int m, int s);
    void settaSec(int s);
    void settaMin(int m, int s = 0);
    void settaOra(int h, int m = 0, int s = 0);

    void setMeteo(int day, const QString& dayKey, const QString& code,
                  const QString& low = QStringLiteral("--"),
                  const QString& high = QStringLiteral("--"));
    void startAnim();
    void accendiMeteo();
    void reset();
    void active(bool flag);
    void animShareBtn(bool flag);
    void errorMeteo();
    void setLang();
    void updateUnits();

    void meteoToolBtnFnct(platform::Event& e);
    void shareBtn_clickHandler(platform::Event& e);
    void clickDayFnct(platform::Event& e);

    // Whole degrees Fahrenheit as text; "--" (or anything that is no number) stays "--".
    static QString convertToFahrenheit(const QString& celsius);
    // The rich text of a temperature line: the label small, then the value and a degree sign.
    static QString temperatureLine(const QString& label, const QString& value);

    // Angles in degrees, 0 at twelve, clockwise, not reduced.
    static double secondAngle(int s) { return 6.0 * s; }
    static double minuteAngle(int m, int s) { return 6.0 * m + s / 10.0; }
    static double hourAngle(int h, int m, int s) { return 30.0 * h + (6.0 * m + s / 10.0) / 12.0; }

    static constexpr int stripElements = 20;
    static constexpr int revealStepMs = 50;
    static constexpr double fadeSeconds = 0.35;

private:
    void buildStrip();
    // One size for the five names and one for the ten temperature lines.
    void fitStrip();
    void drawDayName(int day);
    void drawTemperatures(int day);
    QString shown(const QString& celsius) const;
    int spokenHour_ = -1, spokenMinute_ = -1;
};
