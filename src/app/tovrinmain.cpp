/*
 * The app's controller: it builds the widgets and the collaborators, fits the canvas to the
 * screen, keeps the clock running and connects everything else by named events. The constructor
 * creates the widgets first, then the objects that hold references to them, and ends in init(),
 * whose steps depend on their order. After that control comes in through the handler table,
 * swipes, keys, the timers and server replies. Settings pass through the Model: handlers and
 * replies change it and have the preferences written, and applyPreferences carries it back to the
 * widgets.
 */
#include "app/tovrinmain.h"

#include "ads/AdMobExample.h"
#include "ads/Tracker.h"
#include "home/Clock.h"
#include "home/DayMC.h"
#include "home/DaySett.h"
#include "home/Meteo.h"
#include "home/OrologioBG.h"
#include "lang/LanguagePage.h"
#include "lang/LanguageRadioBtn.h"
#include "location/GetLocation.h"
#include "location/PopUpMessage.h"
#include "location/PopUpMeteo.h"
#include "model/LangText.h"
#include "model/Model.h"
#include "pages/InfoPage.h"
#include "pages/Menu.h"
#include "pages/MeteoServiceSM.h"
#include "pages/OptionsSettings.h"
#include "pages/SettingPage.h"
#include "pages/SocialMeteoModeSM.h"
#include "pages/Tutorial.h"
#include "photo/Camera.h"
#include "photo/Graphic.h"
#include "platform/controls/Backdrop.h"
#include "platform/controls/InputField.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Picture.h"
#include "platform/controls/SwipeAI.h"
#include "platform/controls/TextField.h"
#include "platform/devices/AdsSdk.h"
#include "platform/devices/Device.h"
#include "platform/io/Config.h"
#include "platform/io/Storage.h"
#include "server/BtnSocMetShow.h"
#include "server/Lista.h"
#include "server/Php_comm.h"
#include "server/Php_doc.h"
#include "server/SocialMeteo.h"
#include "weather/ForecastDaily.h"
#include "weather/WeatherPipeline.h"

#include <cmath>
#include <numbers>

using platform::Clip;
using platform::Event;

// The shorter side is taken as the width, so a screen of 800x480 is treated as 480x800. Members
// are initialised in the order the class declares them, so the two screen sizes must be declared
// before the factors computed from them.
tovrinmain::tovrinmain(platform::Stage& stage, AppServices services, QSize screen)
    : Clip(stage, QStringLiteral("tovrinmain")),
      fullScreenWidth(std::min(screen.width(), screen.height())),
      fullScreenHeight(std::max(screen.width(), screen.height())),
      widthFactor(fullScreenWidth / appOriginalWidth),
      heightFactor(fullScreenHeight / appOriginalHeight), toTimer(stage.clock(), 2000, true),
      services_(services), tick_(stage.clock(), 0), artAhead_(stage.clock()),
      artAheadDue_(stage.clock(), 1000) {
    const platform::Config& config = services_.config;
    debug = config.flag("app", "debug", false);

    // The surface behind the clock takes the home gestures; the backdrop is drawn on it and
    // reaches into the margins of any screen.
    bg_fake = new Clip(this, QStringLiteral("bg_fake"));
    // The area runs from -400 to 880 across and from -600 to 1400 down, well past the canvas, so
    // presses in the margins of a tall or wide screen still land on it.
    bg_fake->setHitArea(QRectF(-400, -600, 1280, 2000));
    auto* back =
        new platform::Backdrop(bg_fake, QStringLiteral("background"), QStringLiteral("background"));
    backdrop = back;
    bg_fake->setMouseChildren(false);
    bg = new OrologioBG(this);
    bg->setPos(240, 245);
    back->compose(bg->ghiera); // the bezel and dial never move over it
    socialMeteo = new SocialMeteo(this);
    back->coverWith(socialMeteo->face); // when open, the panel hides half the screen
    btnSocMedShow = new BtnSocMetShow(this);
    // The strip's rectangle reaches from -76 to 0, so its y is the position of its bottom edge. It
    // starts hidden and far below the canvas; placeBanner moves it into place.
    bgBannerEver = new platform::Panel(this, QStringLiteral("bgBannerEver"),
                                       QRectF(-400, -76, 1280, 76), QColor(10, 14, 28));
    bgBannerEver->setY(2000);
    bgBannerEver->setVisible(false);
    myMenu = new Menu(this);
    forecastDaily = new ForecastDaily(this, services_.http, config.value("services", "owm"),
                                      config.value("services", "timezone"));
    settingPage = new SettingPage(this);
    settingPage->optionsSettings->rateMeUrl = config.value("links", "rateMe");
    // The language page is a child of the settings page, so the settings page is built first and
    // then told about it.
    languagePage = new LanguagePage(settingPage);
    settingPage->setLanguagePage(languagePage);
    infoPage = new InfoPage(this, services_.http, config.value("services", "banner"),
                            config.value("links", "companionApp"));
    camera = new Camera(this, services_.photo);
    popUpMeteo = new PopUpMeteo(this, services_.geolocation, services_.http,
                                config.value("services", "geocode"));
    popUpMessage = new PopUpMessage(this);
    tutorial = new Tutorial(this);
    // The tutorial points at parts of the clock and of the city chooser, so both have to exist by
    // now.
    tutorial->setTargets({.conditions = bg->clock->meteoTool,
                          .cityField = popUpMeteo->localitaLbl,
                          .gps = popUpMeteo->gpsBtn,
                          .ok = popUpMeteo->okBtn,
                          .star = popUpMeteo->addRemFavBtn,
                          .previous = popUpMeteo->arrowLeft,
                          .next = popUpMeteo->arrowRight});
    adMob = new AdMobExample(this, services_.ads);
    console1 = new platform::TextField(this, QStringLiteral("console1"),
                                       {.size = 11, .color = QColor(120, 255, 140), .wrap = true},
                                       QRectF(0, 0, 480, 300));
    pick0 = new platform::Panel(this, QStringLiteral("pick0"), QRectF(-10, 390, 10, 20), Qt::red);
    pick1 = new platform::Panel(this, QStringLiteral("pick1"), QRectF(230, -10, 20, 10), Qt::red);
    // These three lie over the clock or the screen's edges and must not take the touches meant for
    // what is beneath them.
    for (Clip* marker : {static_cast<Clip*>(console1), pick0, pick1})
        marker->setTouchTransparent();
    const QString maker = config.value("services", "maker");
    Model::instance().bvtLP = maker + QStringLiteral("/tovrinLab/bvt_4_lp.php");
    php_comm = new Php_comm(this, services_.http, maker);
    php_doc = new Php_doc(this, services_.http, maker, config.value("maker", "documentSuffix"));
    toTimer.onTimeout = [this] { closePopUpMessageTO(); };
    // Comes after the widgets, since the collaborators are given references to several of them,
    // and before init(), which calls the collaborators.
    buildCollaborators();

    init();
}

// Defaulted here and not in the class, because deleting what the unique pointers own needs the
// complete types, which are included above.
tovrinmain::~tovrinmain() = default;

// Each object takes references to ones made before it: the document and the language packs need
// the preferences, the language packs need the tracker, and the weather needs all of these but the
// document. Moving a line up would dereference an empty pointer.
void tovrinmain::buildCollaborators() {
    const platform::Config& config = services_.config;
    platform::Storage& storage = services_.storage;
    tracker_ = std::make_unique<Tracker>(services_.http, config.value("services", "tracker"),
                                         config.value("keys", "trackerSiteId"));
    preferences_ = std::make_unique<Preferences>(storage, stage().clock(), *this);
    document_ = std::make_unique<ServiceDocument>(storage, *preferences_, *this);
    langPacks_ = std::make_unique<LangPacks>(storage, *preferences_, *php_comm, *tracker_, *this);
    weather_ =
        std::make_unique<WeatherPipeline>(stage().clock(), services_.http, config,
                                          WeatherPipeline::Peers{.clockFace = *bg->clock,
                                                                 .popUpMeteo = *popUpMeteo,
                                                                 .forecastDaily = *forecastDaily,
                                                                 .settingPage = *settingPage,
                                                                 .preferences = *preferences_,
                                                                 .php_comm = *php_comm,
                                                                 .langPacks = *langPacks_,
                                                                 .tracker = *tracker_});
}

void tovrinmain::init() {
    Model& model = Model::instance();
    // 1. The device's language.
    model.langDevice = platform::Device::language();
    // 2. Fit the canvas to the screen and tell the ad placement.
    fitScreen();
    // Needs the scale and margin that fitScreen has just computed; fitTo repeats the call when
    // they change.
    adMob->postInit(scaleFactor, deltaH);
    // 3. The weather services.
    weather_->initServicesMeteo();
    // 4. Elements that belong to the screen's edges.
    layoutEdges();
    // 5. The language pack that ships with the app.
    loadEmbeddedLangPack();
    // 6. Debug elements, and the clock and tutorial hidden until the clock has the time.
    for (Clip* c : {static_cast<Clip*>(console1), pick0, pick1})
        c->setVisible(debug);
    // Hidden and fully transparent, because the orologioVisibile handler shows the clock and fades
    // its alpha up from 0 to 1.
    bg->setVisible(false);
    bg->setAlpha(0);
    tutorial->setVisible(false);
    // 7. The named events the controller handles, then the language.
    registerHandlers();
    // The named events are subscribed just before this, so whatever the following steps set off
    // finds its handler in place, including the first time passed to the clock.
    langPacks_->readLocalLangPack();
    // 8. Gestures, taps and keys (the view renders at high quality).
    wireInput();
    // 9. The time, and the tick that keeps it.
    readClock();
    // The tick was built with a delay of 0, so it first runs straight away; from then on
    // aggiornaTempoViaSistema sets its delay and restarts it.
    tick_.onTimeout = [this] { aggiornaTempoViaSistema(); };
    tick_.start();
    // 10-12. The service document, then the preferences, then the weather of the saved city;
    // the first server reply after that is handled in full.
    armParseData();
    document_->initDocument();
    // 13. The forecast page's art, ahead of its first slide.
    artAheadDue_.onTimeout = [this] { forecastDaily->drawArtAhead(artAhead_); };
    // The wait of 1000 set in the constructor keeps this drawing out of the start itself.
    artAheadDue_.start();
}

QRectF tovrinmain::backdropArea() const {
    return backdrop->sceneBoundingRect();
}

// The visible part in canvas units, margins included. If the canvas is 480x800 and the screen
// 600x800, the scale is 1 and deltaW is 60, so the area runs from -60 to 540 across.
QRectF tovrinmain::visibleArea() const {
    return QRectF(-deltaW, -deltaH, appOriginalWidth + 2 * deltaW, appOriginalHeight + 2 * deltaH);
}

// Refits everything to a new screen size and returns whether anything changed. An empty size is
// refused before any member is touched, so the old layout stays whole.
bool tovrinmain::fitTo(QSize screen) {
    if (screen.isEmpty())
        return false;
    const double oldW = deltaW, oldH = deltaH, oldScale = scaleFactor;
    fullScreenWidth = std::min(screen.width(), screen.height());
    fullScreenHeight = std::max(screen.width(), screen.height());
    widthFactor = fullScreenWidth / appOriginalWidth;
    heightFactor = fullScreenHeight / appOriginalHeight;
    // fitScreen sets just one of the two margins, so the other would keep its value from the
    // previous screen shape if both were not cleared first.
    deltaW = deltaH = 0;
    fitScreen();
    // The same size goes through the same arithmetic, so comparing the doubles exactly is enough
    // to notice that nothing moved.
    if (deltaW == oldW && deltaH == oldH && scaleFactor == oldScale)
        return false;
    adMob->postInit(scaleFactor, deltaH);
    layoutEdges();
    // The strip's own visibility tells whether the banner is in use, so the refit keeps the
    // decision last made by updateAdEverElem.
    placeBanner(bgBannerEver->isVisible());
    return true;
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

// What belongs to the top edge is raised by deltaH and what belongs to the bottom is lowered by
// it. Positions are computed from fixed numbers, not from the current ones, so the method can run
// again after every refit without drifting.
void tovrinmain::layoutEdges() {
    pick0->setX(appOriginalWidth + deltaW);
    pick1->setY(appOriginalHeight + deltaH);
    socialMeteo->setOpenY(500 + deltaH);
    bg->setY(245 - deltaH);
    popUpMeteo->setY(244 - deltaH);
    popUpMessage->setY(244 - deltaH);
    tutorial->setY(-59 - deltaH);
    myMenu->setY(731 + deltaH);
    camera->setMargin(deltaH);
    settingPage->setMargin(deltaH);
    infoPage->setMargin(deltaH);
    forecastDaily->setMargin(deltaH);
}

// Makes or removes room for the permanent banner. The strip is 76 high, so the social panel, its
// button and the menu button all have to learn of it together, or one of them would end up behind
// the banner.
void tovrinmain::updateAdEverElem() {
    // A device without the ads SDK never shows the banner, so no room is kept for it.
    const bool banner = Model::instance().showEverADMob && services_.ads.isSupported();
    bgBannerEver->setVisible(banner);
    socialMeteo->updateRectangle(banner);
    placeBanner(banner);
    // Relative to the menu: 35 normally, -41 with the banner, which is 76 higher.
    myMenu->btnMenu->setY(banner ? 35 - 76 : 35);
    if (banner)
        adMob->showADmob(QStringLiteral("HOME"));
}

// Without the banner the strip is parked far below the canvas and the social button returns to the
// bottom edge.
void tovrinmain::placeBanner(bool banner) {
    btnSocMedShow->setOpenY(banner ? appOriginalHeight + deltaH - 76 : appOriginalHeight + deltaH);
    bgBannerEver->setY(banner ? appOriginalHeight + deltaH : 2000 + deltaH);
}

void tovrinmain::loadEmbeddedLangPack() {
    langPacks_->loadEmbeddedLangPack();
}

// Falls back to the English text when the language pack has none for the key, so a message is not
// blank because of an older or partial pack.
QString tovrinmain::messageText(const QString& key, const QString& english) {
    const QString text = LangText::text(key);
    return text.isEmpty() ? english : text;
}

// Writes into the pop-up without opening it, so it suits messages that replace one another while
// it is open. The text is escaped so that a "<" or "&" in a language pack is shown as it stands.
void tovrinmain::showMessage(const QString& key, const QString& english) {
    popUpMessage->writeMessage(messageText(key, english).toHtmlEscaped());
}

// For a message that goes away by itself: it opens the pop-up and starts toTimer, whose timeout
// closes it.
void tovrinmain::flashMessage(const QString& key, const QString& english) {
    popUpMessage->apriPopUp();
    showMessage(key, english);
    toTimer.start();
}

// Every named event the controller handles, in the order it subscribes to them.
void tovrinmain::registerHandlers() {
    once(QStringLiteral("orologioVisibile"), {this, "visibilizzaOrologio"}, [this](Event&) {
        // Only the first time the clock is given the time does it fade in.
        bg->setVisible(true);
        bg->tween(Prop::Alpha, 1, 0.7, platform::Ease::Strong);
        tutorial->setVisible(true);
    });
    // The handlers capture this by reference. It names the Model singleton and not a local object,
    // so it is still valid when they run after this method has returned.
    Model& m = Model::instance();
    // Events that carry data are read from their dispatcher's fields (dispatcherAs).
    const std::pair<const char*, Handler> table[] = {
        {"exitApplicationEvent", [this](Event& e) { exitApplication(&e); }},
        {"infoEvent", [this](Event& e) { infoFunc(&e); }},
        {"settEvent", [this](Event& e) { settFunc(&e); }},
        {"tracciaShare",
         [this, &m](Event&) { tracker_->tracciaPagina("/Bvt/ShareToSN/" + m.miaLocalita); }},
        {"tracciaGetQMK", [this](Event&) { tracker_->tracciaPagina("/Bvt/QMKonPlayStore"); }},
        {"tracciaSelectPhoto",
         [this](Event&) { tracker_->tracciaPagina("/Bvt/SelectPhotoFromLocal"); }},
        {"tracciaShotPhoto",
         [this](Event&) { tracker_->tracciaPagina("/Bvt/ShotPhotoFromCamera"); }},
        {"coordinatesEvent",
         [this](Event&) {
             showMessage("GetCityNameByCoordinates", "Get City name by coordinates.");
         }},
        {"gpsMessage",
         [this](Event& e) {
             // The cast gives null when something other than a GetLocation sent the event, and the
             // message is then skipped. The other dispatcherAs tests in this table work the same
             // way.
             if (const GetLocation* gps = platform::dispatcherAs<GetLocation>(e)) {
                 popUpMessage->apriPopUp();
                 popUpMessage->writeMessage(gps->myMessage.toHtmlEscaped());
             }
         }},
        {"getLocality",
         [this](Event&) {
             showMessage("GetCityNameByCoordinates", "Get City name by coordinates.");
         }},
        {"getMeteoForecast",
         [this](Event&) { showMessage("GetNewWeatherForecast", "Get new weather forecast."); }},
        {"gpsTimeOut",
         [this](Event&) {
             showMessage("GPStimeout", "GPS timeOut.");
             toTimer.start();
         }},
        {"writePreferencesAndGoEvent",
         [this](Event&) {
             // The clock face is cleared before the preferences are written, so the reset cannot
             // wipe anything that writing them sets in motion.
             bg->clock->meteoTool->resetMeteo();
             bg->clock->reset();
             preferences_->writePreferencesAndGo();
             popUpMessage->chiudiPopUp();
         }},
        {"updateUnitsInterfaceEvent",
         [this](Event&) {
             // A change of units redraws values already held and asks no server for them. A new
             // widget that shows units needs its own line here.
             bg->clock->meteoTool->updateUnits();
             bg->clock->updateUnits();
             socialMeteo->lista->updateUnits();
             camera->graphic->updateUnits();
             forecastDaily->updateUnits();
             preferences_->writePreferences();
         }},
        {"closeGpsConnectEvent", [this](Event&) { popUpMeteo->closeGpsConnectFnct(); }},
        {"clickMeteoTool", [this](Event& e) { openPopUp(&e); }},
        {"okPopUp", [this](Event&) { weather_->okPopUpFnct(); }},
        {"changeCityMenuBtnEvent", [this](Event& e) { openPopUp(&e); }},
        {"closeSocialMeteoEvent",
         [this, &m](Event&) {
             // The state is stored as the text "true" or "false", which applyPreferences compares
             // when the start mode is "last".
             btnSocMedShow->showMe();
             m.socialMeteoLast = QStringLiteral("false");
             preferences_->writePreferences();
         }},
        {"openSocialMeteoEvent",
         [this, &m](Event&) {
             socialMeteo->openSocialMeteoFnct();
             m.socialMeteoLast = QStringLiteral("true");
             preferences_->writePreferences();
         }},
        {"parseDocumentEvent",
         [this](Event& e) {
             if (auto* doc = platform::dispatcherAs<Php_doc>(e))
                 document_->populateDocument(doc->myJsonString);
         }},
        {"refreshDataDBEvent",
         [this, &m](Event&) {
             m.vibra(20);
             // Armed before the read, because the previous reply used up the subscription; without
             // it this reply would not reach populateData.
             armParseData();
             php_comm->getTheData();
             esciMenu();
         }},
        {"rewriteSMMEvent",
         [this, &m](Event&) {
             preferences_->writePreferences();
             // "show" and "hide" take effect at once; "last" waits for the next start.
             const QString& mode = m.socialMeteoStartMode;
             if (mode == u"show" || mode == u"hide") {
                 // The panel and its button are opposites: one is open exactly when the other is
                 // not.
                 socialMeteo->setOpenMode(mode == u"show");
                 btnSocMedShow->setOpenMode(mode == u"hide");
             }
         }},
        {"cameraAccessEvent", [this](Event& e) { cameraAccessFnct(&e); }},
        {"consoleEvent",
         [this](Event& e) {
             const Camera* page = platform::dispatcherAs<Camera>(e);
             if (page && !page->console.isEmpty())
                 console1->setHtmlText(console1->htmlText() + page->console.toHtmlEscaped() +
                                       "<br />");
         }},
        {"showAdMobEvent",
         [this](Event& e) {
             if (const auto* slot = platform::dispatcherAs<platform::AdSlot>(e))
                 adMob->showADmob(slot->page_ad);
         }},
        {"hideAdMobEvent", [this](Event&) { adMob->hideADmob(false); }},
        {"reloadTutorialEvent", [this](Event&) { startTutorial(); }},
        {"getBannerEvent",
         [this](Event&) {
             infoPage->getBanner();
             // From here on a swipe to the right opens the camera; stageMuFnct ignores that swipe
             // until this flag is set.
             cameraActive = true;
         }},
        {"changeServiceBtnEvent", [this](Event&) { weather_->changeServiceBtnFnct(); }},
        {"writePreferenceEvent", [this](Event&) { preferences_->writePreferences(); }},
        {"menuVisibilityEvent",
         [this, &m](Event&) {
             preferences_->writePreferences();
             myMenu->btnMenu->setVisible(m.menuBtn);
         }},
        {"openMenuEvent",
         [this](Event&) {
             popUpMeteo->chiudiPopUp();
             // Takes down every banner, the permanent one included. closeMenuEvent below brings
             // back the one for the page that adMob handled last.
             adMob->hideADmob(true);
         }},
        {"closeMenuEvent", [this](Event&) { adMob->showADmob(adMob->currPage); }},
        {"controlChangeMeteoServiceEvent",
         [this](Event&) { weather_->controlChangeMeteoServiceFnct(); }},
        {"getForecastDailyEvent",
         [this](Event& e) {
             if (const Clock* face = platform::dispatcherAs<Clock>(e))
                 forecastDaily->entra(face->daysNum);
             adMob->showPendingInterstitial();
         }},
        {"newLangPackEvent",
         [this](Event& e) {
             if (const Php_comm* client = platform::dispatcherAs<Php_comm>(e))
                 langPacks_->newLangPackFnct(client->xmlLangPackPub, client->reply.langPack4Ver);
         }},
        {"clickRadioLangBtnEvent",
         [this](Event& e) {
             if (const LanguageRadioBtn* button = platform::dispatcherAs<LanguageRadioBtn>(e))
                 langPacks_->clickRadioLangBtnFnct(button->val);
         }},
        {"updateLanguageEvent",
         [this](Event&) {
             armParseData();
             php_comm->getTheData();
         }},
        // A read that failed ends a pull-to-refresh that waits for it.
        {"getTheDataFailedEvent", [this](Event&) { socialMeteo->lista->refreshFailed(); }},
        {"renderingDataCameraEvent",
         [this](Event& e) {
             if (const auto* page = platform::dispatcherAs<ForecastDaily>(e))
                 updateCameraGraphic(*page);
         }},
        {"noCameraEvent",
         [this](Event&) { flashMessage("NoCamera", "This device has no camera."); }},
        {"photoNotSavedEvent",
         [this](Event&) { flashMessage("PhotoNotSaved", "The photo could not be saved."); }},
    };
    // The event's name is part of the subscription's key, which keeps the entries apart under one
    // owner. A new event needs no more than a row in the table.
    for (const auto& [name, fn] : table)
        on(QString::fromLatin1(name), {this, name}, fn);
}

void tovrinmain::wireInput() {
    // The clock lies beside bg_fake and not inside it, so it needs its own press listener for
    // swipes that begin on the dial. The social panel gets the click but not the press, so no home
    // swipe starts on it.
    for (Clip* surface : {bg_fake, static_cast<Clip*>(bg)})
        surface->on("press", this, &tovrinmain::stageMdFnct);
    for (Clip* surface : {bg_fake, static_cast<Clip*>(bg), static_cast<Clip*>(socialMeteo)})
        surface->on("click", {this, "esciMenu"}, [this](Event& e) { esciMenu(&e); });
    // A key that _onKeyDown does not use is left unconsumed; Back on a bare home screen is one
    // such case.
    stage().addKeyListener({this, "keys"}, [this](platform::KeyEvent& k) {
        if (_onKeyDown(k.key))
            k.consumed = true;
    });
}

void tovrinmain::exitApplication(Event*) {
    emit exitRequested(0);
}

// Remembers where the press began and listens for the release on the whole stage, because the
// finger may be lifted over another clip than the one it touched.
void tovrinmain::stageMdFnct(Event& e) {
    mdInitX = e.stagePos.x();
    mdInitY = e.stagePos.y();
    stage().addReleaseListener({this, "stageMu"}, [this](QPointF at) { stageMuFnct(at); });
}

// The angle in degrees, with y growing downwards: right is 0, down is 90, up is -90 and left is
// 180.
double tovrinmain::getOrientationSwipe(double dx, double dy) {
    return std::atan2(dy, dx) * 180.0 / std::numbers::pi;
}

// Tells a swipe from a tap by straight-line distance. A move of 60 by 60 is about 85 long and
// counts; exactly 80 does not.
bool tovrinmain::dist(double dx, double dy) {
    return std::hypot(dx, dy) > 80;
}

// Ends the gesture begun in stageMdFnct. The listener goes first, ahead of the early returns, so a
// short tap does not leave it behind for the next release.
void tovrinmain::stageMuFnct(QPointF at) {
    stage().removeReleaseListener({this, "stageMu"});
    const double dx = at.x() - mdInitX, dy = at.y() - mdInitY;
    if (!dist(dx, dy))
        return;
    const auto direction =
        platform::SwipeAI::classifyAngle(getOrientationSwipe(dx, dy), std::hypot(dx, dy));
    if (direction == platform::SwipeAI::Direction::None)
        return;
    // Claimed before the checks below, so a swipe made over an open page or pop-up is claimed too,
    // though it moves nothing.
    stage().claimGesture();
    // What is on top takes the gesture: the home screen beneath does not move.
    if (popUpOpen() || pageOpen())
        return;
    // With the menu open, a swipe in any direction but up just closes it and does not also open a
    // page. Up goes on to the switch, where openCloseMenu handles both states.
    if (!Model::instance().menuHideState && direction != platform::SwipeAI::Direction::Up) {
        myMenu->closeMenu();
        return;
    }
    switch (direction) {
    case platform::SwipeAI::Direction::Up:
        myMenu->openCloseMenu();
        break;
    case platform::SwipeAI::Direction::Right:
        if (cameraActive)
            cameraAccessFnct();
        break;
    case platform::SwipeAI::Direction::Down:
        forecastDaily->entra(-1);
        adMob->showPendingInterstitial();
        break;
    case platform::SwipeAI::Direction::Left:
        settFunc();
        adMob->showPendingInterstitial();
        break;
    case platform::SwipeAI::Direction::None:
        break;
    }
}

// A message or the city chooser; either one blocks the home gestures and the Menu key.
bool tovrinmain::popUpOpen() const {
    return popUpMeteo->isOpen() || popUpMessage->active;
}

bool tovrinmain::pageOpen() const {
    return settingPage->isOpen() || infoPage->isOpen() || camera->isOpen() ||
           forecastDaily->isOpen();
}

// Called with the tap's event, or with none after a data refresh, when just the menu closes. A tap
// on the clock leaves the city chooser alone, since the clock carries meteoTool, whose click event
// opens that chooser.
void tovrinmain::esciMenu(Event* tap) {
    myMenu->closeMenu();
    if (tap && tap->currentTarget != bg)
        popUpMeteo->chiudiPopUp();
}

// Returns whether the key was used. For Back, the chain closes one layer for each press, so its
// order has to match what lies on top of what; a new page needs a place in it.
bool tovrinmain::_onKeyDown(platform::Key key) {
    // The language page counts only while the settings page around it is open; otherwise Back
    // could be spent on a page nobody sees. The two smaller settings pages come before the
    // settings page itself for the same reason of depth.
    if (key == platform::Key::Back) {
        // The layer on top first: the message, then the language page over the settings.
        if (popUpMessage->active) {
            popUpMessage->chiudiPopUp();
            // Back on the message also gives up the position request, through the table's handler
            // for this event. Closing by timeout does not send it.
            popUpMessage->dispatch(QStringLiteral("closeGpsConnectEvent"));
        } else if (languagePage->isOpen() && settingPage->isOpen())
            languagePage->esci();
        else if (settingPage->socialMeteoModeSM->isOpen())
            settingPage->socialMeteoModeSM->esci();
        else if (settingPage->meteoServiceSM->isOpen())
            settingPage->meteoServiceSM->esci();
        else if (settingPage->isOpen())
            settingPage->esci();
        else if (infoPage->isOpen())
            infoPage->esci();
        else if (camera->isOpen())
            camera->backFnct();
        else if (popUpMeteo->isOpen())
            popUpMeteo->chiudiPopUp();
        else if (!Model::instance().menuHideState)
            myMenu->closeMenu();
        else
            return false;
        return true;
    }
    if (key == platform::Key::Menu) {
        // The menu belongs to the home screen: not under a page or a pop-up.
        if (pageOpen() || popUpOpen())
            return false;
        myMenu->openCloseMenu();
        return true;
    }
    return false;
}

// The timer is reset after it has fired so that the next message can start it from the beginning.
void tovrinmain::closePopUpMessageTO() {
    popUpMessage->chiudiPopUp();
    toTimer.reset();
}

// Hands over the time last shown on the clock, not a fresh reading, so the photo page and the dial
// agree.
void tovrinmain::cameraAccessFnct(Event*) {
    camera->setOra(now_.ora, now_.minuto, now_.secondo);
    camera->access();
}

// The place comes from the weather pipeline and the conditions from the forecast page, so both
// must have been filled before the overlay means anything; applyLanguage tests for that.
void tovrinmain::updateCameraGraphic(const ForecastDaily& slot) {
    camera->graphic->updateGraphic(weather_->my_postal_code, slot.my_td_cond, slot.my_temp_c,
                                   slot.my_humidity, slot.my_condition_label);
}

// Settings and information exclude each other: entering one sends the other away, here and in
// infoFunc.
void tovrinmain::settFunc(Event*) {
    settingPage->entra();
    infoPage->esci();
}

void tovrinmain::infoFunc(Event*) {
    infoPage->entra();
    settingPage->esci();
}

// The chooser is given the Model's city before it opens, so it starts from the city in use and not
// from what was left in it.
void tovrinmain::openPopUp(Event*) {
    popUpMeteo->miaLocalita = Model::instance().miaLocalita;
    popUpMeteo->apriPopUp();
}

// Shows the time once during init(), without waiting for the tick.
void tovrinmain::readClock() {
    showTime(TimeParts::of(stage().clock().localTime()));
}

void tovrinmain::aggiornaTempoViaSistema() {
    // The second is the same in every time zone of whole minutes, so it is read from the
    // epoch; the costlier local-time conversion runs only once it has changed.
    const qint64 epochMs = stage().clock().epochMs();
    // A remainder in C++ takes the sign of the number divided, so a clock set before 1970 would
    // give a negative one. Adding 1000 and dividing again keeps it from 0 to 999; for -1 the
    // result is 999.
    const qint64 intoSecond = (epochMs % 1000 + 1000) % 1000;
    const int second = int(((epochMs / 1000) % 60 + 60) % 60);
    // Tests for a different second and not a later one, so a clock that is set back is followed
    // too.
    if (second != oldSecondo) {
        oldSecondo = second;
        showTime(TimeParts::of(QDateTime::fromMSecsSinceEpoch(epochMs)));
    }
    // Nothing to show before the next second: sleep until the wall clock reaches it. A wake
    // that comes a little early finds the same second and sleeps the rest of the way.
    tick_.setDelay(int(1000 - intoSecond));
    tick_.start();
}

// The single way to the dial for both the first reading and the tick. It also keeps the parts in
// now_ for the camera; the month is used as an index and must lie within meseArray.
void tovrinmain::showTime(const TimeParts& t) {
    now_ = t;
    bg->clock->setOra(t.ora, t.minuto, t.secondo);
    updateGiorno(t.giorno, t.mese, meseArray[t.mese], t.giornoSett);
}

// Called with each new second, but lets through just a change of day, so the date window and the
// weekday dial are not redrawn for nothing.
void tovrinmain::updateGiorno(int day, int month, const QString& monthKey, int weekday) {
    if (day == oldGiorno)
        return;
    oldGiorno = day;
    bg->clock->dayTool->updateDay(day, month, monthKey);
    bg->clock->settTool->updateDay(weekday);
}

// The subscription ends with the first parseDataEvent. So a read whose reply should be handled in
// full has to call this first, as the refresh and language handlers do.
void tovrinmain::armParseData() {
    once(QStringLiteral("parseDataEvent"), {this, "populateData"},
         [this](Event& e) { populateData(&e); });
}

// Takes a server reply apart. The social panel and the language pack get their share whatever the
// reply looks like; the document version and the ad parameters follow only when it is a JSON
// object.
void tovrinmain::populateData(Event*) {
    const ReadReply& reply = php_comm->reply;
    socialMeteo->populateData(reply);
    // With no pack in storage one is fetched outright; otherwise the version in the reply is
    // passed on to be compared with the stored pack.
    if (!services_.storage.exists(Model::LANGUAGE_PACK_XML))
        php_comm->getNewLanguagePack();
    else
        langPacks_->readLangPack(reply.langPack4Ver);
    // A reply that is no JSON object has no parameters to take.
    if (!reply.isObject)
        return;
    document_->controlDocVersion(true, false, reply);
    Model& m = Model::instance();
    // Written to the Model first and then to the preferences, so they outlast this run. The room
    // kept for the permanent banner follows when updateAdEverElem next runs, as it does in
    // applyPreferences.
    m.showNumMaxInterst = reply.showNumMaxInterst;
    m.showADMob = reply.showAllADMob;
    m.showCityADMob = reply.showCityADMob;
    m.showEverADMob = reply.showEverADMob;
    preferences_->writePreferences();
}

// The document reaches document_ through parseDocumentEvent; what is armed here waits for the next
// parseDataEvent.
void tovrinmain::getNewDocument() {
    armParseData();
    php_doc->getTheData();
}

void tovrinmain::startTutorial() {
    // The step number and the frame name have to be set together, or the tutorial would count from
    // a step it is not showing.
    tutorial->currStep = 1;
    tutorial->gotoAndStop(QStringLiteral("step1"));
}

// Carries the Model's preferences to the widgets. With fetchWeather false the interface is brought
// up to date and no weather is requested.
void tovrinmain::applyPreferences(bool fetchWeather) {
    const Model& m = Model::instance();
    popUpMeteo->miaLocalita = m.miaLocalita;
    OptionsSettings* options = settingPage->optionsSettings;
    options->setCity(m.miaLocalita);
    options->setUnits(m.units);
    settingPage->meteoServiceSM->setMeteoMode();
    // The adapter is null for a service the pipeline does not know; the service name already shown
    // then stays.
    if (const ServiceMeteo* adapter = weather_->adapterFor(m.meteoService))
        options->setServiceName(adapter->smName);
    options->setBtnMenuVisibilityFnct();
    myMenu->btnMenu->setVisible(m.menuBtn);
    settingPage->socialMeteoModeSM->setMeteoMode();
    options->setVibrateCheck();
    // Selected before leggoXML below, so the fetch goes to the service the user chose.
    weather_->useService(m.meteoService);
    updateAdEverElem();
    const QString& mode = m.socialMeteoStartMode;
    // "show" opens the panel, and "last" opens it if it was open when last used. "hide" or any
    // other value leaves it closed and shows the button instead.
    const bool open = mode == u"show" || (mode == u"last" && m.socialMeteoLast == u"true");
    socialMeteo->setOpenMode(open);
    btnSocMedShow->setOpenMode(!open);
    if (fetchWeather)
        weather_->leggoXML();
}

// Every widget that shows language texts, in the order they take a new language: the
// tutorial, the city field's charset, the weekday dial, the clock face, the date window, the
// social list, the settings page, the menu, the photo page and its overlay, the city chooser,
// the forecast page, the language buttons and the information page. Those that are not built
// yet take their turn here when they are.
void tovrinmain::applyLanguage(const QDomElement& node, const QString& code,
                               const QString& charset) {
    tutorial->setXmlLang(node);
    popUpMeteo->charsetInputRestrict(charset);
    bg->clock->settTool->setLang(node);
    bg->clock->setLang();
    bg->clock->dayTool->setLang();
    socialMeteo->lista->setLang(node);
    settingPage->setLang(node);
    languagePage->setLang(node);
    myMenu->setLang(node);
    camera->setLang(node);
    // Before the first weather arrives both texts are empty, and redrawing the overlay would fill
    // it with blanks.
    if (!weather_->my_postal_code.isEmpty() && !forecastDaily->my_td_cond.isEmpty())
        updateCameraGraphic(*forecastDaily);
    popUpMeteo->setLang(node);
    forecastDaily->setLang(node);
    // The buttons are built from the code of the language now in use, after the page itself has
    // taken its texts.
    languagePage->generateLangBtns(code);
    infoPage->setLang(node);
}
