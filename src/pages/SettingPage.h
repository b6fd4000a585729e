#pragma once

#include "platform/controls/Page.h"

#include <QDomElement>

class MeteoServiceSM;
class OptionsSettings;
class SocialMeteoModeSM;
namespace platform {
class SwipeAI;
}

// The settings page: slides in from the right over the home screen, with its title, its back
// button and the options panel seen through a window; its two sub-menus slide in over it.
class SettingPage : public platform::Page {
    Q_OBJECT
public:
    explicit SettingPage(platform::Clip* parent);
    static constexpr double time = 0.55;
    static constexpr double Xin = 230, Xout = 790;
    // The window of the options panel, in the page's coordinates: on a taller screen it starts
    // higher with the title and reaches as far towards the bottom edge.
    static QRectF optionsWindow(double deltaH = 0) {
        return QRectF(-202, -228 - deltaH, 424, 600 + 2 * deltaH);
    }

    platform::Clip* pageTitle;
    platform::Clip* backBtn;
    platform::Clip* bg;
    platform::Clip* maskOptions;
    OptionsSettings* optionsSettings;
    MeteoServiceSM* meteoServiceSM;
    SocialMeteoModeSM* socialMeteoModeSM;
    // The language page is the languages' own; the controller hands it over once built.
    platform::Page* languagePage = nullptr;
    platform::SwipeAI* swipe;

    void setLang(const QDomElement& node);
    void setLanguagePage(platform::Page* page);
    // The rows are shared out between labels and values before they are seen.
    void entra() override;

protected:
    void placeEdges() override;
    void leaving() override;
    void arrived() override;
};
