#include "app/tovrinmain.h"

#include "ads/AdMobExample.h"
#include "home/Clock.h"
#include "home/OrologioBG.h"
#include "location/PopUpMessage.h"
#include "location/PopUpMeteo.h"
#include "model/Model.h"
#include "pages/InfoPage.h"
#include "pages/Menu.h"
#include "pages/SettingPage.h"
#include "pages/Tutorial.h"
#include "photo/Camera.h"
#include "platform/Config.h"
#include "platform/Device.h"
#include "platform/Panel.h"
#include "platform/Picture.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "server/BtnSocMetShow.h"
#include "server/Php_comm.h"
#include "server/Php_doc.h"
#include "server/SocialMeteo.h"
#include "weather/ForecastDaily.h"

#include <QFile>
#include <QRandomGenerator>

using platform::Clip;
using platform::Event;

tovrinmain::tovrinmain(platform::Stage& stage, AppServices services, QSize screen)
    : Clip(stage, QStringLiteral("tovrinmain")),
      fullScreenWidth(std::min(screen.width(), screen.height())),
      fullScreenHeight(std::max(screen.width(), screen.height())),
      widthFactor(fullScreenWidth / appOriginalWidth),
      heightFactor(fullScreenHeight / appOriginalHeight), toTimer(stage.clock(), 2000, true),
      myTimerXML(stage.clock(), 3000, false), services_(services) {
    debug = services_.config.flag("app", "debug", false);

    // The surface behind the clock takes the home gestures; the backdrop is drawn on it and
    // reaches into the margins of any screen.
    bg_fake = new Clip(this, QStringLiteral("bg_fake"));
    bg_fake->setHitArea(QRectF(-400, -600, 1280, 2000));
    new platform::Picture(bg_fake, QStringLiteral("background"), QStringLiteral("background"));
    bg = new OrologioBG(this);
    bg->setPos(240, 245);
    socialMeteo = new SocialMeteo(this);
    btnSocMedShow = new BtnSocMetShow(this);
    bgBannerEver = new platform::Panel(this, QStringLiteral("bgBannerEver"),
                                       QRectF(-400, -76, 1280, 76), QColor(10, 14, 28));
    bgBannerEver->setY(2000);
    bgBannerEver->setVisible(false);
    myMenu = new Menu(this);
    forecastDaily = new ForecastDaily(this);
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
    php_comm = new Php_comm(this);
    php_doc = new Php_doc(this);

    init();
}

tovrinmain::~tovrinmain() = default;

void tovrinmain::init() {
    Model& model = Model::instance();
    // 1. The device's language.
    model.langDevice = platform::Device::language();
    // 2. Fit the canvas to the screen and tell the ad placement.
    fitScreen();
    adMob->postInit(scaleFactor, deltaH);
    // 3. The weather services.
    initServicesMeteo();
    // 4. Elements that belong to the screen's edges.
    layoutEdges();
    // 5. The language pack that ships with the app.
    loadEmbeddedLangPack();
    // 6. Debug elements, and the clock and tutorial hidden until the clock has the time.
    for (Clip* c : {static_cast<Clip*>(console1), pick0, pick1}) c->setVisible(debug);
    bg->setVisible(false);
    bg->setAlpha(0);
    tutorial->setVisible(false);
    // 7. The named events the controller handles.
    registerHandlers();
    // 8. Rendering quality is set by the view; input is wired as the home screen grows.
    // 9. The time, and the tick that keeps it.
    readClock();
    tick_ = stage().clock().onFrame([this] { aggiornaTempoViaSistema(); });
}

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
    btnSocMedShow->setOpenY(banner ? appOriginalHeight + deltaH - 76 : appOriginalHeight + deltaH);
    bgBannerEver->setY(banner ? appOriginalHeight + deltaH : 2000 + deltaH);
    myMenu->btnMenu->setY(banner ? 35 - 76 : 35);
}

void tovrinmain::loadEmbeddedLangPack() {
    QFile f(QStringLiteral(":/lang/bvt_lang_pack.xml"));
    if (f.open(QIODevice::ReadOnly)) Model::instance().localLangPack.setContent(f.readAll());
}

void tovrinmain::registerHandlers() {
    once(QStringLiteral("orologioVisibile"), this, &tovrinmain::visibilizzaOrologio);
    on(QStringLiteral("exitApplicationEvent"), this, &tovrinmain::onExitApplicationEvent);
}

void tovrinmain::visibilizzaOrologio(Event&) {
    // Only the first time the clock is given the time does it fade in; while it is still
    // hidden, keep listening.
    if (bg->visible() && bg->alpha() != 0) {
        once(QStringLiteral("orologioVisibile"), this, &tovrinmain::visibilizzaOrologio);
        return;
    }
    bg->setVisible(true);
    bg->tween(Clip::Prop::Alpha, 1, 0.7, platform::Ease::Strong);
    tutorial->setVisible(true);
}

void tovrinmain::onExitApplicationEvent(Event& e) { exitApplication(&e); }

void tovrinmain::exitApplication(Event*) { emit exitRequested(0); }

void tovrinmain::initServicesMeteo() {
    const platform::Config& c = services_.config;
    serviceMeteo0 = ServiceMeteo::worldWeatherOnline(c.value("services", "wwo"));
    serviceMeteo1 = ServiceMeteo::openWeatherMap(c.value("services", "owm"));
    serviceMeteo0.urlPart2 = serviceMeteo0urlPart2();
    serviceMeteo1.urlPart2 = serviceMeteo1urlPart2();
}

QString tovrinmain::serviceMeteo0urlPart2() const {
    return QStringLiteral("&format=xml&num_of_days=5&includelocation=yes&key=") + getKey();
}

QString tovrinmain::serviceMeteo1urlPart2() const {
    return QStringLiteral("&mode=xml&units=metric&cnt=5&APPID=") + getKey1();
}

namespace {
QString pickAtRandom(const QStringList& keys) {
    if (keys.isEmpty()) return {};
    const int i = int(QRandomGenerator::global()->generateDouble() * keys.size());
    return keys[std::min(i, int(keys.size()) - 1)];
}
} // namespace

QString tovrinmain::getKey() const { return pickAtRandom(Model::instance().wwolKeys); }
QString tovrinmain::getKey1() const { return pickAtRandom(Model::instance().owmKeys); }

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
        const QDateTime now = stage().clock().localTime();
        secondo = now.time().second();
        // Same second as last shown: read again on the next frame.
        if (secondo == oldSecondo) return;
        oldSecondo = secondo;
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

void tovrinmain::updateGiorno(int day, int, const QString&, int) {
    if (day == oldGiorno) return;
    oldGiorno = day;
}
