#pragma once

#include "app/AppServices.h"
#include "lang/LangPacks.h"
#include "model/Preferences.h"
#include "model/ServiceDocument.h"
#include "model/TimeParts.h"
#include "platform/drawing/ArtAhead.h"
#include "platform/io/Clock.h"
#include "platform/scene/Clip.h"
#include "platform/scene/Stage.h"

#include <QSize>
#include <QStringList>

#include <memory>

class AdMobExample;
class BtnSocMetShow;
class Camera;
class ForecastDaily;
class InfoPage;
class LanguagePage;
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
class WeatherPipeline;
namespace platform {
class TextField;
class Picture;
} // namespace platform

// The app's main controller and the root of its display tree: it owns every page and widget,
// fits the design canvas to the screen, drives the start-up chain, routes the widgets' named
// events and reads the home gestures, the device keys and the time. Its collaborators (the
// weather, the language packs, the two files) do the work and come back to it only to show
// what they have read.
class tovrinmain : public platform::Clip,
                   public PreferencesHost,
                   public DocumentHost,
                   public LanguageScreen {
    Q_OBJECT
public:
    // screen: the full-screen size in device pixels, as the platform reports it.
    tovrinmain(platform::Stage& stage, AppServices services, QSize screen);
    ~tovrinmain() override;

    void init();
    void exitApplication(platform::Event* e = nullptr);
    void updateAdEverElem() override;
    // Fits the canvas again to a screen of a new size (a window that the compositor resized);
    // a landscape screen is held in portrait. True when the margins changed.
    bool fitTo(QSize screen);
    // The canvas with its margins, in design units: what the screen shows.
    QRectF visibleArea() const;
    // Where the opaque backdrop of the home screen lies, in design units.
    QRectF backdropArea() const;
    // How the design canvas sits on the screen: its scale and the margins beside and above it,
    // in design units.
    double scale() const { return scaleFactor; }
    QSizeF margins() const { return {deltaW, deltaH}; }

    // The collaborators that hold the weather's and the languages' operations.
    WeatherPipeline& weather() { return *weather_; }
    LangPacks& langPacks() { return *langPacks_; }

    // A read reply of the maker server: the social list, the language pack, the document
    // version and the run-time parameters. Runs once for the first reply after it is armed.
    void populateData(platform::Event* e = nullptr);
    void armParseData();

    // What the files and the language packs come back with.
    void startTutorial() override;
    void applyPreferences(bool fetchWeather) override;
    void getNewDocument() override;
    void applyLanguage(const QDomElement& node, const QString& code,
                       const QString& charset) override;

    // The time as the clock face was last given it.
    const TimeParts& time() const { return now_; }
    // Whether the message pop-up waits to close by itself.
    bool messageClosing() const { return toTimer.running(); }

    static double getOrientationSwipe(double dx, double dy);
    static bool dist(double dx, double dy);
    // A message of the message pop-up: the language's text, or the English one.
    static QString messageText(const QString& key, const QString& english);

signals:
    void exitRequested(int code);

private:
    // Screen fitting.
    const int appOriginalWidth = 480;
    const int appOriginalHeight = 800;
    double fullScreenWidth, fullScreenHeight;
    double widthFactor, heightFactor;
    double scaleFactor = 1;
    double deltaW = 0, deltaH = 0;
    bool debug = false;

    // Children, in the order they are drawn.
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
    LanguagePage* languagePage;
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

    // Home gestures, keys and the time tick.
    double mdInitX = 0, mdInitY = 0;
    bool cameraActive = false;
    TimeParts now_;
    int oldSecondo = 1000000000;
    int oldGiorno = 1000000000;
    const QStringList meseArray{"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
    platform::Timer toTimer;

    void stageMdFnct(platform::Event& e);
    void stageMuFnct(QPointF at);
    void esciMenu(platform::Event* tap = nullptr);
    // A layer over the home screen that takes its gestures and keys.
    bool popUpOpen() const;
    bool pageOpen() const;
    bool _onKeyDown(platform::Key key);
    void aggiornaTempoViaSistema();
    // Gives the clock face the time, and the date indicators a new day.
    void showTime(const TimeParts& t);
    void updateGiorno(int day, int month, const QString& monthKey, int weekday);
    void closePopUpMessageTO();
    void cameraAccessFnct(platform::Event* e = nullptr);
    // The photo overlay takes the first slot of the forecast page.
    void updateCameraGraphic(const ForecastDaily& slot);
    void settFunc(platform::Event* e = nullptr);
    void infoFunc(platform::Event* e = nullptr);
    void openPopUp(platform::Event* e = nullptr);

    void fitScreen();
    void layoutEdges();
    void placeBanner(bool banner);
    void loadEmbeddedLangPack();
    void buildCollaborators();
    void registerHandlers();
    void wireInput();
    void readClock();
    void showMessage(const QString& key, const QString& english);
    // Opens the message pop-up with the text for a moment.
    void flashMessage(const QString& key, const QString& english);

    AppServices services_;
    std::unique_ptr<Tracker> tracker_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<ServiceDocument> document_;
    std::unique_ptr<LangPacks> langPacks_;
    std::unique_ptr<WeatherPipeline> weather_;
    // Wakes the time tick on each new second of the wall clock.
    platform::Timer tick_;
    // A moment after the start, when the window has its size, the art that a page's first
    // opening would draw is drawn ahead, while nothing moves.
    platform::ArtAhead artAhead_;
    platform::Timer artAheadDue_;
};
