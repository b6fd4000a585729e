#include "app/tovrinmain.h"

#include "ads/AdMobExample.h"
#include "ads/Tracker.h"
#include "app/SwipeAI.h"
#include "home/Clock.h"
#include "home/DayMC.h"
#include "home/DaySett.h"
#include "home/Meteo.h"
#include "home/OrologioBG.h"
#include "lang/LangPacks.h"
#include "lang/LangText.h"
#include "location/PopUpMessage.h"
#include "location/PopUpMeteo.h"
#include "model/Model.h"
#include "model/Preferences.h"
#include "model/ServiceDocument.h"
#include "pages/InfoPage.h"
#include "pages/Menu.h"
#include "pages/SettingPage.h"
#include "pages/Tutorial.h"
#include "photo/Camera.h"
#include "platform/Config.h"
#include "platform/Device.h"
#include "platform/Panel.h"
#include "platform/Picture.h"
#include "platform/Storage.h"
#include "platform/TextField.h"
#include "server/BtnSocMetShow.h"
#include "server/Lista.h"
#include "server/Php_comm.h"
#include "server/Php_doc.h"
#include "server/SocialMeteo.h"
#include "weather/ForecastDaily.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <numbers>

using platform::Clip;
using platform::Event;

tovrinmain::tovrinmain(platform::Stage& stage, AppServices services, QSize screen)
    : Clip(stage, QStringLiteral("tovrinmain")),
      fullScreenWidth(std::min(screen.width(), screen.height())),
      fullScreenHeight(std::max(screen.width(), screen.height())),
      widthFactor(fullScreenWidth / appOriginalWidth),
      heightFactor(fullScreenHeight / appOriginalHeight),
      weather(stage.clock(), services.http, services.config, *this),
      toTimer(stage.clock(), 2000, true), services_(services) {
    const platform::Config& config = services_.config;
    debug = config.flag("app", "debug", false);

    // The surface behind the clock takes the home gestures; the backdrop is drawn on it and
    // reaches into the margins of any screen.
    bg_fake = new Clip(this, QStringLiteral("bg_fake"));
    bg_fake->setHitArea(QRectF(-400, -600, 1280, 2000));
    backdrop = new platform::Picture(bg_fake, QStringLiteral("background"), QStringLiteral("background"));
    bg_fake->setMouseChildren(false);
    bg = new OrologioBG(this);
    bg->setPos(240, 245);
    socialMeteo = new SocialMeteo(this);
    btnSocMedShow = new BtnSocMetShow(this);
    bgBannerEver = new platform::Panel(this, QStringLiteral("bgBannerEver"),
                                       QRectF(-400, -76, 1280, 76), QColor(10, 14, 28));
    bgBannerEver->setY(2000);
    bgBannerEver->setVisible(false);
    myMenu = new Menu(this);
    forecastDaily = new ForecastDaily(this, services_.http, config.value("services", "owm"),
                                      config.value("services", "timezone"));
    settingPage = new SettingPage(this);
    infoPage = new InfoPage(this);
    camera = new Camera(this);
    popUpMeteo = new PopUpMeteo(this);
    popUpMessage = new PopUpMessage(this);
    tutorial = new Tutorial(this);
    adMob = new AdMobExample(this);
    console1 = new platform::TextField(this, QStringLiteral("console1"),
                                       {.size = 11, .color = QColor(120, 255, 140), .wrap = true},
                                       QRectF(0, 0, 480, 300));
    pick0 = new platform::Panel(this, QStringLiteral("pick0"), QRectF(-10, 390, 10, 20), Qt::red);
    pick1 = new platform::Panel(this, QStringLiteral("pick1"), QRectF(230, -10, 20, 10), Qt::red);
    for (Clip* marker : {static_cast<Clip*>(console1), pick0, pick1}) marker->setTouchTransparent();
    const QString maker = config.value("services", "maker");
    Model::instance().bvtLP = maker + QStringLiteral("/tovrinLab/bvt_4_lp.php");
    php_comm = new Php_comm(this, services_.http, maker);
    php_doc = new Php_doc(this, services_.http, maker, config.value("maker", "documentSuffix"));
    tracker = std::make_unique<Tracker>(services_.http, config.value("services", "tracker"),
                                        config.value("keys", "trackerSiteId"));
    toTimer.onTimeout = [this] { closePopUpMessageTO(); };
    buildCollaborators();

    init();
}

tovrinmain::~tovrinmain() = default;

void tovrinmain::buildCollaborators() {
    langPacks = std::make_unique<LangPacks>(
        services_.storage,
        LangPacks::Hooks{
            .writePreferences = [this] { writePreferences(); },
            .getNewLanguagePack = [this] { php_comm->getNewLanguagePack(); },
            .tracciaPagina = [this](const QString& path) { tracker->tracciaPagina(path); },
            .attachPopulateData = [this] { armParseData(); },
            .getTheData = [this] { php_comm->getTheData(); },
        });
    LangReceivers& r = langPacks->receivers;
    r.dayOfWeek = [this](const QDomElement& node) { bg->clock->settTool->setLang(node); };
    r.clockFace = [this] { bg->clock->setLang(); };
    r.dateIndicator = [this] { bg->clock->dayTool->setLang(); };
    r.socialList = [this](const QDomElement& node) { socialMeteo->lista->setLang(node); };
    r.menu = [this](const QDomElement& node) { myMenu->setLang(node); };
    r.forecastPage = [this](const QDomElement& node) { forecastDaily->setLang(node); };

    document = std::make_unique<ServiceDocument>(
        services_.storage, ServiceDocument::Hooks{
                               .initPreferences = [this] { preferences->initPreferences(); },
                               .armParseData = [this] { armParseData(); },
                               .getTheData = [this] { php_doc->getTheData(); },
                           });

    Preferences::Hooks p;
    p.showCity = [this](const QString& city) { showCityInSettings(city); };
    p.selectMeteoService = [this](const QString& code) {
        showServiceInSettings({}, code);
    };
    p.setMenuBtnVisible = [this](bool visible) { myMenu->btnMenu->setVisible(visible); };
    p.adapterFor = [this](const QString& code) { return weather.adapterFor(code); };
    p.useAdapter = [this](ServiceMeteo& adapter) {
        Model::instance().currServiceMeteo = &adapter;
        weather.currServiceMeteo = weather.prevServiceMeteo = &adapter;
    };
    p.updateAdEverElem = [this] { updateAdEverElem(); };
    p.setSocialPanelOpen = [this](bool open) { socialMeteo->setOpenMode(open); };
    p.setSocialButtonOpen = [this](bool open) { btnSocMedShow->setOpenMode(open); };
    p.setChooserCity = [this](const QString& city) { popUpMeteo->miaLocalita = city; };
    p.leggoXML = [this](const QString&) { weather.leggoXML(); };
    preferences = std::make_unique<Preferences>(services_.storage, stage().clock(), std::move(p));
}

void tovrinmain::init() {
    Model& model = Model::instance();
    // 1. The device's language.
    model.langDevice = platform::Device::language();
    // 2. Fit the canvas to the screen and tell the ad placement.
    fitScreen();
    adMob->postInit(scaleFactor, deltaH);
    // 3. The weather services.
    weather.initServicesMeteo();
    // 4. Elements that belong to the screen's edges.
    layoutEdges();
    // 5. The language pack that ships with the app.
    loadEmbeddedLangPack();
    // 6. Debug elements, and the clock and tutorial hidden until the clock has the time.
    for (Clip* c : {static_cast<Clip*>(console1), pick0, pick1}) c->setVisible(debug);
    bg->setVisible(false);
    bg->setAlpha(0);
    tutorial->setVisible(false);
    // 7. The named events the controller handles, then the language.
    registerHandlers();
    langPacks->readLocalLangPack();
    // 8. Gestures, taps and keys (the view renders at high quality).
    wireInput();
    // 9. The time, and the tick that keeps it.
    readClock();
    tick_ = stage().clock().onFrame([this] { aggiornaTempoViaSistema(); });
    // 10-12. The service document, then the preferences, then the weather of the saved city;
    // the first server reply after that is handled in full.
    armParseData();
    document->initDocument();
}

QRectF tovrinmain::backdropArea() const { return backdrop->sceneBoundingRect(); }

QRectF tovrinmain::visibleArea() const {
    return QRectF(-deltaW, -deltaH, appOriginalWidth + 2 * deltaW, appOriginalHeight + 2 * deltaH);
}

void tovrinmain::fitScreen() {
    if (widthFactor > heightFactor) {
        scaleFactor = heightFactor;
        deltaW = (fullScreenWidth - appOriginalWidth * scaleFactor) / scaleFactor / 2;
    } else {
        scaleFactor = widthFactor;
        deltaH = (fullScreenHeight - appOriginalHeight * scaleFactor) / scaleFactor / 2;
    }
}

void tovrinmain::layoutEdges() {
    pick0->setX(appOriginalWidth + deltaW);
    pick1->setY(appOriginalHeight + deltaH);
    socialMeteo->setOpenY(500 + deltaH);
    bg->setY(245 - deltaH);
    popUpMeteo->setY(244 - deltaH);
    popUpMessage->setY(244 - deltaH);
    tutorial->setY(-59 - deltaH);
    myMenu->setY(731 + deltaH);
    camera->setPos(deltaH);
    settingPage->setPos(deltaH);
    infoPage->setPos(deltaH);
    forecastDaily->setPos(deltaH);
}

void tovrinmain::updateAdEverElem() {
    const bool banner = Model::instance().showEverADMob;
    bgBannerEver->setVisible(banner);
    socialMeteo->updateRectangle();
    btnSocMedShow->setOpenY(banner ? appOriginalHeight + deltaH - 76 : appOriginalHeight + deltaH);
    bgBannerEver->setY(banner ? appOriginalHeight + deltaH : 2000 + deltaH);
    myMenu->btnMenu->setY(banner ? 35 - 76 : 35);
    if (banner) adMob->showADmob(QStringLiteral("HOME"));
}

void tovrinmain::loadEmbeddedLangPack() {
    QFile f(QStringLiteral(":/lang/bvt_lang_pack.xml"));
    if (f.open(QIODevice::ReadOnly)) Model::instance().localLangPack.setContent(f.readAll());
}

QString tovrinmain::messageText(const QString& key, const QString& english) {
    const QString text = LangText::text(key);
    return text.isEmpty() ? english : text;
}

void tovrinmain::showMessage(const QString& key, const QString& english) {
    popUpMessage->writeMessage(messageText(key, english).toHtmlEscaped());
}

// Every named event the controller handles, in the order it subscribes to them.
void tovrinmain::registerHandlers() {
    once(QStringLiteral("orologioVisibile"), {this, "visibilizzaOrologio"}, [this](Event&) {
        // Only the first time the clock is given the time does it fade in.
        bg->setVisible(true);
        bg->tween(Prop::Alpha, 1, 0.7, platform::Ease::Strong);
        tutorial->setVisible(true);
    });
    Model& m = Model::instance();
    const std::pair<const char*, Handler> table[] = {
        {"exitApplicationEvent", [this](Event& e) { exitApplication(&e); }},
        {"infoEvent", [this](Event& e) { infoFunc(&e); }},
        {"settEvent", [this](Event& e) { settFunc(&e); }},
        {"tracciaShare", [this, &m](Event&) { tracker->tracciaPagina("/Bvt/ShareToSN/" + m.miaLocalita); }},
        {"tracciaGetQMK", [this](Event&) { tracker->tracciaPagina("/Bvt/QMKonPlayStore"); }},
        {"tracciaSelectPhoto", [this](Event&) { tracker->tracciaPagina("/Bvt/SelectPhotoFromLocal"); }},
        {"tracciaShotPhoto", [this](Event&) { tracker->tracciaPagina("/Bvt/ShotPhotoFromCamera"); }},
        {"coordinatesEvent",
         [this](Event&) { showMessage("GetCityNameByCoordinates", "Get City name by coordinates."); }},
        {"gpsMessage",
         [this](Event& e) {
             popUpMessage->apriPopUp();
             popUpMessage->writeMessage(e.target->property("myMessage").toString().toHtmlEscaped());
         }},
        {"getLocality",
         [this](Event&) { showMessage("GetCityNameByCoordinates", "Get City name by coordinates."); }},
        {"getMeteoForecast",
         [this](Event&) { showMessage("GetNewWeatherForecast", "Get new weather forecast."); }},
        {"gpsTimeOut",
         [this](Event&) {
             showMessage("GPStimeout", "GPS timeOut.");
             toTimer.start();
         }},
        {"writePreferencesAndGoEvent",
         [this](Event&) {
             bg->clock->meteoTool->resetMeteo();
             clockReset();
             writePreferences();
             popUpMessage->chiudiPopUp();
         }},
        {"updateUnitsInterfaceEvent",
         [this](Event&) {
             bg->clock->meteoTool->updateUnits();
             bg->clock->updateUnits();
             socialMeteo->lista->updateUnits();
             forecastDaily->updateUnits();
             writePreferences();
         }},
        // The city chooser stops its GPS reading; there is no reader to stop until it exists.
        {"closeGpsConnectEvent", [](Event&) {}},
        {"clickMeteoTool", [this](Event& e) { openPopUp(&e); }},
        {"okPopUp", [this](Event&) { weather.okPopUpFnct(); }},
        {"changeCityMenuBtnEvent", [this](Event& e) { openPopUp(&e); }},
        {"closeSocialMeteoEvent",
         [this, &m](Event&) {
             btnSocMedShow->showMe();
             m.socialMeteoLast = QStringLiteral("false");
             writePreferences();
         }},
        {"openSocialMeteoEvent",
         [this, &m](Event&) {
             socialMeteo->openSocialMeteoFnct();
             m.socialMeteoLast = QStringLiteral("true");
             writePreferences();
         }},
        {"parseDocumentEvent", [this](Event&) { document->populateDocument(php_doc->myJsonString); }},
        {"refreshDataDBEvent",
         [this, &m](Event&) {
             m.vibra(20);
             armParseData();
             php_comm->getTheData();
             esciMenu();
         }},
        {"rewriteSMMEvent",
         [this, &m](Event&) {
             writePreferences();
             // "show" and "hide" take effect at once; "last" waits for the next start.
             const QString& mode = m.socialMeteoStartMode;
             if (mode == u"show" || mode == u"hide") {
                 socialMeteo->setOpenMode(mode == u"show");
                 btnSocMedShow->setOpenMode(mode == u"hide");
             }
         }},
        {"cameraAccessEvent", [this](Event& e) { cameraAccessFnct(&e); }},
        {"consoleEvent",
         [this](Event& e) {
             const QString text = e.target->property("console").toString();
             if (!text.isEmpty()) console1->setHtmlText(console1->htmlText() + text.toHtmlEscaped() + "<br />");
         }},
        {"showAdMobEvent",
         [this](Event& e) {
             auto* page = dynamic_cast<platform::Page*>(e.target);
             adMob->showADmob(page ? page->page_ad : e.target->property("page_ad").toString());
         }},
        {"hideAdMobEvent", [this](Event&) { adMob->hideADmob(false); }},
        // The tutorial starts again at its first step once it is built; the settings page
        // already leaves on this event.
        {"reloadTutorialEvent", [](Event&) {}},
        {"getBannerEvent", [this](Event&) { cameraActive = true; }},
        {"changeServiceBtnEvent", [this](Event&) { weather.changeServiceBtnFnct(); }},
        {"writePreferenceEvent", [this](Event&) { writePreferences(); }},
        {"menuVisibilityEvent",
         [this, &m](Event&) {
             writePreferences();
             myMenu->btnMenu->setVisible(m.menuBtn);
         }},
        {"openMenuEvent",
         [this](Event&) {
             popUpMeteo->chiudiPopUp();
             adMob->hideADmob(true);
         }},
        {"closeMenuEvent", [this](Event&) { adMob->showADmob(adMob->currPage); }},
        {"controlChangeMeteoServiceEvent", [this](Event&) { weather.controlChangeMeteoServiceFnct(); }},
        {"getForecastDailyEvent",
         [this](Event&) {
             forecastDaily->entra(bg->clock->daysNum);
             adMob->showPendingInterstitial();
         }},
        {"newLangPackEvent", [this](Event&) { langPacks->newLangPackFnct(php_comm->xmlLangPackPub); }},
        {"clickRadioLangBtnEvent",
         [this](Event& e) { langPacks->clickRadioLangBtnFnct(e.target->property("val").toString()); }},
        {"updateLanguageEvent", [this](Event&) { langPacks->updateLanguageFnct(); }},
        // The photo overlay takes the first slot of the forecast page; until it exists the
        // event ends here.
        {"renderingDataCameraEvent", [](Event&) {}},
    };
    for (const auto& [name, fn] : table) on(QString::fromLatin1(name), {this, name}, fn);
}

void tovrinmain::wireInput() {
    for (Clip* surface : {bg_fake, static_cast<Clip*>(bg)})
        surface->on("press", this, &tovrinmain::stageMdFnct);
    for (Clip* surface : {bg_fake, static_cast<Clip*>(bg), static_cast<Clip*>(socialMeteo)})
        surface->on("click", {this, "esciMenu"}, [this](Event& e) { esciMenu(&e); });
    stage().addKeyListener({this, "keys"}, [this](platform::KeyEvent& k) {
        if (_onKeyDown(k.key)) k.consumed = true;
    });
}

void tovrinmain::exitApplication(Event*) { emit exitRequested(0); }

void tovrinmain::stageMdFnct(Event& e) {
    mdInitX = e.stagePos.x();
    mdInitY = e.stagePos.y();
    stage().addReleaseListener({this, "stageMu"}, [this](QPointF at) { stageMuFnct(at); });
}

double tovrinmain::getOrientationSwipe(double dx, double dy) {
    return std::atan2(dy, dx) * 180.0 / std::numbers::pi;
}

bool tovrinmain::dist(double dx, double dy) { return std::hypot(dx, dy) > 80; }

void tovrinmain::stageMuFnct(QPointF at) {
    stage().removeReleaseListener({this, "stageMu"});
    const double dx = at.x() - mdInitX, dy = at.y() - mdInitY;
    if (!dist(dx, dy)) return;
    switch (SwipeAI::classifyAngle(getOrientationSwipe(dx, dy), std::hypot(dx, dy))) {
    case SwipeAI::Direction::Up:
        myMenu->openCloseMenu();
        break;
    case SwipeAI::Direction::Right:
        if (cameraActive) cameraAccessFnct();
        break;
    case SwipeAI::Direction::Down:
        forecastDaily->entra(-1);
        adMob->showPendingInterstitial();
        break;
    case SwipeAI::Direction::Left:
        settFunc();
        adMob->showPendingInterstitial();
        break;
    case SwipeAI::Direction::None:
        break;
    }
}

void tovrinmain::esciMenu(Event* tap) {
    myMenu->closeMenu();
    if (tap && tap->currentTarget != bg) popUpMeteo->chiudiPopUp();
}

bool tovrinmain::_onKeyDown(platform::Key key) {
    if (key == platform::Key::Back) {
        if (settingPage->socialMeteoModeSM->isOpen()) settingPage->socialMeteoModeSM->esci();
        else if (settingPage->meteoServiceSM->isOpen()) settingPage->meteoServiceSM->esci();
        else if (settingPage->isOpen()) settingPage->esci();
        else if (infoPage->isOpen()) infoPage->esci();
        else if (camera->isOpen()) camera->backFnct();
        else if (popUpMeteo->isOpen) popUpMeteo->chiudiPopUp();
        else return false;
        return true;
    }
    if (key == platform::Key::Menu) {
        if (settingPage->isOpen() || infoPage->isOpen() || camera->isOpen()) return false;
        myMenu->openCloseMenu();
        return true;
    }
    return false;
}

void tovrinmain::closePopUpMessageTO() {
    popUpMessage->chiudiPopUp();
    toTimer.reset();
}

void tovrinmain::cameraAccessFnct(Event*) {
    camera->setOra(ora, minuto, secondo);
    camera->access();
}

void tovrinmain::settFunc(Event*) {
    settingPage->entra();
    infoPage->esci();
}

void tovrinmain::infoFunc(Event*) {
    infoPage->entra();
    settingPage->esci();
}

void tovrinmain::openPopUp(Event*) {
    popUpMeteo->miaLocalita = Model::instance().miaLocalita;
    popUpMeteo->apriPopUp();
}

void tovrinmain::readClock() {
    const QDateTime now = stage().clock().localTime();
    ora = now.time().hour();
    minuto = now.time().minute();
    secondo = now.time().second();
    giorno = now.date().day();
    mese = now.date().month() - 1;
    giornoSett = now.date().dayOfWeek() % 7;
    bg->clock->setOra(ora, minuto, secondo);
    updateGiorno(giorno, mese, meseArray[mese], giornoSett);
}

void tovrinmain::aggiornaTempoViaSistema() {
    currFPS = currFPS % 6;
    if (currFPS == 0) {
        // The second is the same in every time zone of whole minutes, so it is read from the
        // epoch; the costlier local-time conversion runs only once it has changed.
        const qint64 epochMs = stage().clock().epochMs();
        secondo = int(((epochMs / 1000) % 60 + 60) % 60);
        // Same second as last shown: read again on the next frame.
        if (secondo == oldSecondo) return;
        oldSecondo = secondo;
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(epochMs);
        secondo = now.time().second();
        minuto = now.time().minute();
        ora = now.time().hour();
        giorno = now.date().day();
        mese = now.date().month() - 1;
        giornoSett = now.date().dayOfWeek() % 7;
        bg->clock->setOra(ora, minuto, secondo);
        updateGiorno(giorno, mese, meseArray[mese], giornoSett);
        currFPS = 0;
    }
    currFPS = currFPS + 1;
}

void tovrinmain::updateGiorno(int day, int month, const QString& monthKey, int weekday) {
    if (day == oldGiorno) return;
    oldGiorno = day;
    bg->clock->dayTool->updateDay(day, month, monthKey);
    bg->clock->settTool->updateDay(weekday);
}

// What the weather pipeline asks of the screen.

void tovrinmain::clockActive(bool active) { bg->clock->active(active); }
void tovrinmain::clockReset() { bg->clock->reset(); }
void tovrinmain::clockErrorMeteo() { bg->clock->errorMeteo(); }
void tovrinmain::clockClearDays() { bg->clock->arrayDOW.clear(); }
void tovrinmain::clockSetMeteo(int day, const QString& dayKey, const QString& code,
                               const QString& min, const QString& max) {
    bg->clock->setMeteo(day, dayKey, code, min, max);
}
void tovrinmain::clockStartAnim() { bg->clock->startAnim(); }
void tovrinmain::meteoReset() { bg->clock->meteoTool->resetMeteo(); }
void tovrinmain::meteoUpdate(const QString& city, const QString& country, const QString& code,
                             const QString& temperature, const QString& humidity) {
    bg->clock->meteoTool->updateMeteo(city, country, code, temperature, humidity);
}

QString tovrinmain::chooserLocalita() { return popUpMeteo->miaLocalita; }
bool tovrinmain::chooserTextEmpty() { return popUpMeteo->miaLocalita.isEmpty(); }
void tovrinmain::setChooserText(const QString& text) { popUpMeteo->miaLocalita = text; }
void tovrinmain::openChooserNotFound() { popUpMeteo->apriPopUp(true); }
void tovrinmain::showCityInSettings(const QString&) {}
void tovrinmain::showServiceInSettings(const QString&, const QString&) {}
void tovrinmain::writePreferences() { preferences->writePreferences(); }

void tovrinmain::trackSearch(const QString& city) { tracker->tracciaPagina("/Bvt/Search/" + city); }

void tovrinmain::readLangPackInitIfStored() {
    if (services_.storage.exists(Model::LANGUAGE_PACK_XML)) langPacks->readLangPackInit();
}

void tovrinmain::armParseData() {
    once(QStringLiteral("parseDataEvent"), {this, "populateData"},
         [this](Event& e) { populateData(&e); });
}

namespace {
// A switch of the parameter block is on only as the text "true".
bool switchOn(const QJsonObject& param, const char* name) {
    const QJsonValue v = param.value(QLatin1String(name));
    return v.isString() && v.toString() == QLatin1String("true");
}

int capOf(const QJsonValue& v) {
    if (v.isDouble()) return int(v.toDouble());
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

void tovrinmain::populateData(Event*) {
    Model& m = Model::instance();
    // The social list takes the rows with the social panel.
    socialMeteo->populateData(php_comm->myJsonString);
    if (!services_.storage.exists(Model::LANGUAGE_PACK_XML)) php_comm->getNewLanguagePack();
    else langPacks->readLangPack();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(php_comm->myJsonString.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) return;
    document->controlDocVersion(true, false, php_comm->myJsonString);
    const QJsonObject param = json.object().value("param").toObject();
    m.showNumMaxInterst = capOf(param.value("showNumMaxInterst"));
    m.showADMob = switchOn(param, "showAllADMob");
    m.showCityADMob = switchOn(param, "showCityADMob");
    m.showEverADMob = switchOn(param, "showEverADMob");
    writePreferences();
}

void tovrinmain::postReading(const Reading& reading) { php_comm->setTheData(reading); }

void tovrinmain::armForecastDailyNow() {
    once(QStringLiteral("getForecastDailyNowEvent"), {this, "getForecastDailyNowFnct"},
         [this](Event&) { weather.getForecastDailyNowFnct(); });
}

void tovrinmain::forecastGetMeteo(const QString& city) { forecastDaily->getMeteo(city); }
