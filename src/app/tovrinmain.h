#pragma once

#include "app/AppServices.h"
#include "platform/Clip.h"
#include "platform/Clock.h"
#include "platform/Stage.h"
#include "weather/WeatherDisplay.h"
#include "weather/WeatherPipeline.h"

#include <QSize>
#include <QStringList>

#include <memory>

class AdMobExample;
class LangPacks;
class Preferences;
class ServiceDocument;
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
class Tracker;
class Tutorial;
namespace platform {
class TextField;
class Picture;
}

// The app's main controller and the root of its display tree: it owns every page and widget,
// fits the design canvas to the screen, drives the start-up chain, routes the widgets' named
// events and reads the home gestures, the device keys and the time.
class tovrinmain : public platform::Clip, public WeatherDisplay {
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
    // Where the opaque backdrop of the home screen lies, in design units.
    QRectF backdropArea() const;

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
    platform::Picture* backdrop; // the art behind everything, opaque from edge to edge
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
    std::unique_ptr<Tracker> tracker;

    // The weather: the two services, the request, the rendering.
    WeatherPipeline weather;
    // The language packs, the preferences file and the service document.
    std::unique_ptr<LangPacks> langPacks;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<ServiceDocument> document;

    // A read reply of the maker server: the social list, the language pack, the document
    // version and the run-time parameters. Runs once for the first reply after it is armed.
    void populateData(platform::Event* e = nullptr);
    void armParseData();

    // Home gestures, keys and the time tick.
    double mdInitX = 0, mdInitY = 0;
    bool cameraActive = false;
    int currFPS = 0;
    int ora = 0, minuto = 0, secondo = 0, giorno = 0, mese = 0, giornoSett = 0;
    int oldSecondo = 1000000000;
    int oldGiorno = 1000000000;
    const QStringList meseArray{"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
    platform::Timer toTimer;

    void stageMdFnct(platform::Event& e);
    void stageMuFnct(QPointF at);
    static double getOrientationSwipe(double dx, double dy);
    static bool dist(double dx, double dy);
    void esciMenu(platform::Event* tap = nullptr);
    bool _onKeyDown(platform::Key key);
    void aggiornaTempoViaSistema();
    void updateGiorno(int day, int month, const QString& monthKey, int weekday);
    void closePopUpMessageTO();
    void cameraAccessFnct(platform::Event* e = nullptr);
    void settFunc(platform::Event* e = nullptr);
    void infoFunc(platform::Event* e = nullptr);
    void openPopUp(platform::Event* e = nullptr);
    // A message of the message pop-up: the language's text, or the English one.
    static QString messageText(const QString& key, const QString& english);

    // What the weather pipeline asks of the screen.
    void clockActive(bool active) override;
    void clockReset() override;
    void clockErrorMeteo() override;
    void clockClearDays() override;
    void clockSetMeteo(int day, const QString& dayKey, const QString& code, const QString& min,
                       const QString& max) override;
    void clockStartAnim() override;
    void meteoReset() override;
    void meteoUpdate(const QString& city, const QString& country, const QString& code,
                     const QString& temperature, const QString& humidity) override;
    QString chooserLocalita() override;
    bool chooserTextEmpty() override;
    void setChooserText(const QString& text) override;
    void openChooserNotFound() override;
    void showCityInSettings(const QString& city) override;
    void showServiceInSettings(const QString& smName, const QString& codeName) override;
    void writePreferences() override;
    void trackSearch(const QString& city) override;
    void readLangPackInitIfStored() override;
    void postReading(const Reading& reading) override;
    void armForecastDailyNow() override;
    void forecastGetMeteo(const QString& city) override;

signals:
    void exitRequested(int code);

private:
    void fitScreen();
    void layoutEdges();
    void loadEmbeddedLangPack();
    void buildCollaborators();
    void registerHandlers();
    void wireInput();
    void readClock();
    void showMessage(const QString& key, const QString& english);

    AppServices services_;
    platform::Clock::FrameSubscription tick_;
};
