#pragma once

#include "platform/io/Clock.h"
#include "platform/scene/Clip.h"

#include <optional>

class Condition;
namespace platform {
class FrameClip;
class TextField;
} // namespace platform

// The current conditions window: city, country, condition picture, temperature and humidity,
// a thin loading line while a fetch is under way, and a marquee for names too wide to show.
class Meteo : public platform::Clip {
    Q_OBJECT
public:
    explicit Meteo(platform::Clip* parent, const QString& name = QStringLiteral("meteoTool"));

    platform::TextField* localita;
    platform::TextField* country;
    platform::TextField* temperatura;
    platform::TextField* umidita;
    Condition* condizioni;
    platform::FrameClip* loadingThinMC;

    // temperature: whole degrees Celsius as text (empty keeps the one shown); humidity with
    // its "%".
    void updateMeteo(const QString& city, const QString& countryName, const QString& code,
                     const QString& temperature, const QString& humidity);
    void errorMeteo();
    void resetMeteo();
    void updateUnits();
    void clickMeteo();

    // "Milan, Italy" -> "Milan".
    static QString trimCountry(const QString& city);

    // Marquee counters; each field's marquee runs on every frame once started.
    double scrollo = 20;
    double scrolloCountry = 20;
    bool scrolling() const { return cityScroll_.active(); }
    bool scrollingCountry() const { return countryScroll_.active(); }

    const std::optional<int>& lastTemperature() const { return _my_temp_c; }

private:
    void drawTemperature();
    void scrollaTxt();
    void scrollaTxtCountry();
    void startMarquees();

    std::optional<int> _my_temp_c;
    platform::Clock::FrameSubscription cityScroll_, countryScroll_;
};
