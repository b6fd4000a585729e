#pragma once

#include "app/AppServices.h"
#include "platform/Clip.h"
#include "platform/Clock.h"
#include "weather/ServiceMeteo.h"

#include <QSize>
#include <QStringList>

#include <memory>

class AdMobExample;
class BtnSocMetShow;
class Camera;
class ForecastDaily;
class InfoPage;
class Menu;
class OrologioBG;
class Php_comm;
class Php_doc;
class PopUpMeteo;
class PopUpMessage;
class SettingPage;
class SocialMeteo;
class Tutorial;
namespace platform {
class TextField;
}

// The app's main controller and the root of its display tree: it owns every page and widget,
// fits the design canvas to the screen and drives the start-up chain.
class tovrinmain : public platform::Clip {
    Q_OBJECT
public:
    // screen: the full-screen size in device pixels, as the platform reports it.
    tovrinmain(platform::Stage& stage, AppServices services, QSize screen);
    ~tovrinmain() override;

    void init();
    void exitApplication(platform::Event* e = nullptr);
    void updateAdEverElem();
    // The canvas with its margins, in design units: what the screen shows.
    QRectF visibleArea() const;

    // Screen fitting.
    const int appOriginalWidth = 480;
    const int appOriginalHeight = 800;
    double fullScreenWidth, fullScreenHeight;
    double widthFactor, heightFactor;
    double scaleFactor = 1;
    double deltaW = 0, deltaH = 0;
    bool debug = false;

    // Children.
    OrologioBG* bg;
    platform::Clip* bg_fake;
    Menu* myMenu;
    PopUpMeteo* popUpMeteo;
    PopUpMessage* popUpMessage;
    Tutorial* tutorial;
    SocialMeteo* socialMeteo;
    BtnSocMetShow* btnSocMedShow;
    SettingPage* settingPage;
    InfoPage* infoPage;
    Camera* camera;
    ForecastDaily* forecastDaily;
    AdMobExample* adMob;
    platform::Clip* bgBannerEver;
    platform::TextField* console1;
    platform::Clip* pick0;
    platform::Clip* pick1;
    Php_comm* php_comm;
    Php_doc* php_doc;

    // The two weather services.
    ServiceMeteo serviceMeteo0, serviceMeteo1;
    void initServicesMeteo();
    QString serviceMeteo0urlPart2() const;
    QString serviceMeteo1urlPart2() const;
    QString getKey() const;
    QString getKey1() const;

    // The time last shown and the time tick.
    int currFPS = 0;
    int ora = 0, minuto = 0, secondo = 0, giorno = 0, mese = 0, giornoSett = 0;
    int oldSecondo = 1000000000;
    int oldGiorno = 1000000000;
    const QStringList meseArray{"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
    void aggiornaTempoViaSistema();
    void updateGiorno(int day, int month, const QString& monthKey, int weekday);

    // Timers of the controller.
    platform::Timer toTimer;
    platform::Timer myTimerXML;

signals:
    void exitRequested(int code);

private:
    void fitScreen();
    void layoutEdges();
    void loadEmbeddedLangPack();
    void registerHandlers();
    void readClock();
    void visibilizzaOrologio(platform::Event& e);
    void onExitApplicationEvent(platform::Event& e);

    AppServices services_;
    platform::Clock::FrameSubscription tick_;
};
