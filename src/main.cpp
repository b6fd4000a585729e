#include "app/CommandLine.h"
#include "app/tovrinmain.h"
#include "model/Model.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/devices/DesktopAdsSdk.h"
#include "platform/devices/DesktopPhotoDevices.h"
#include "platform/devices/Device.h"
#include "platform/devices/FeedbackdHaptics.h"
#include "platform/devices/QtGeolocation.h"
#include "platform/drawing/AppIdentity.h"
#include "platform/drawing/Art.h"
#include "platform/drawing/ArtCache.h"
#include "platform/drawing/Fonts.h"
#include "platform/io/Config.h"
#include "platform/io/Http.h"
#include "platform/io/RealClock.h"
#include "platform/io/Storage.h"
#include "platform/scene/Stage.h"
#include "platform/scene/StageView.h"

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    // The app's few expressions each run on a short text, now and then: compiling them to
    // machine code costs more (the compiler's pages, a writable and executable mapping) than
    // it saves.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString error;
    const auto cl = CommandLine::parse(args, &error);
    if (!cl) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    platform::AppIdentity::setNames();
    if (cl->request != CommandLine::Request::Run) {
        // Answered without a display or the app's start-up; the help names the program as it
        // was started, which takes an application object.
        QCoreApplication core(argc, argv);
        const QString text = cl->request == CommandLine::Request::Help ? CommandLine::helpText()
                                                                       : CommandLine::versionText();
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (cl->headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Fonts::configure();
    // A phone's shell draws no title bars; Qt's own would take the top of the screen.
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    QApplication app(argc, argv);
    platform::AppIdentity::setDesktopIdentity();

    platform::Config& config = platform::Config::app();
    config.overlay(platform::Config::userFile());
    if (!cl->config.isEmpty() && !config.overlay(cl->config)) {
        std::fprintf(stderr, "cannot read settings file %s\n", qPrintable(cl->config));
        return 2;
    }
    if (!cl->lang.isEmpty())
        platform::Device::setLanguage(cl->lang);
    platform::Fonts::load();

    const QString dataDir = cl->dataDir.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                : cl->dataDir;
    platform::RealClock clock(config.integer("app", "framesPerSecond", 60));
    platform::Storage storage(clock, dataDir);
    platform::Http http(clock, config.integer("app", "httpTimeoutMs", 15000),
                        config.integer("app", "httpMaxReplyBytes", 4 << 20));
    platform::DesktopAdsSdk ads;
    platform::QtGeolocation geolocation(config.value("location", "nmea"));
    platform::DesktopPhotoDevices photo(clock, cl->headless);
    platform::Stage stage(clock);
    // On a phone the vibrations are felt through its haptics service; headless, there is none
    // to ask, and none is started.
    std::unique_ptr<platform::FeedbackdHaptics> haptics;
    if (!cl->headless) {
        haptics = std::make_unique<platform::FeedbackdHaptics>(clock, QDBusConnection::sessionBus(),
                                                               QStringLiteral(BREVANT_APP_ID));
        platform::Vibrator::device().setOutput(haptics.get());
    }

    // On Wayland, as a phone's launcher starts it, the app takes the whole screen and fits
    // itself to whatever size the compositor gives; --size fixes the window as on a desktop.
    const bool fullScreen =
        !cl->sizeGiven && QGuiApplication::platformName() == QLatin1String("wayland");
    QSize size = cl->size;
    if (fullScreen && QGuiApplication::primaryScreen())
        size = QGuiApplication::primaryScreen()->size();
    // The phone is held in portrait whatever the platform reports.
    const QSize screen = size.width() > size.height() ? size.transposed() : size;
    // The view comes first: a scene without one works out the bounds of every clip that is
    // placed, to report what changed, and so lays out and parses what no page shows yet.
    platform::StageView view(stage, screen);
    auto* root = new tovrinmain(
        stage, AppServices{config, storage, http, ads, geolocation, photo.devices()}, screen);
    view.setVisibleArea(root->visibleArea());
    view.setBackdropArea(root->backdropArea());
    if (fullScreen) {
        view.followWindowSize();
        QObject::connect(&view, &platform::StageView::resized, root, [&view, root](QSize s) {
            if (!root->fitTo(s))
                return;
            view.setVisibleArea(root->visibleArea());
            view.setBackdropArea(root->backdropArea());
        });
    }
    QObject::connect(root, &tovrinmain::exitRequested, &app, &QApplication::exit);
    QObject::connect(&view, &platform::StageView::backNotConsumed, &app,
                     [] { QApplication::exit(0); });

    std::unique_ptr<platform::ScriptRunner> runner;
    if (!cl->script.isEmpty()) {
        runner = std::make_unique<platform::ScriptRunner>(
            stage, view, [] { return Model::instance().toJson(); });
        runner->setDeviceAnswers(&photo.answers);
        if (!runner->load(cl->script, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        QObject::connect(runner.get(), &platform::ScriptRunner::finished, &app,
                         &QApplication::exit);
        QObject::connect(&view, &platform::StageView::firstFramePainted, runner.get(),
                         &platform::ScriptRunner::start);
    }
    QObject::connect(&view, &platform::StageView::firstFramePainted, &app,
                     &platform::AppIdentity::setIcon, Qt::SingleShotConnection);
    // The pictures drawn from the art are kept with the app's files, so a later start copies
    // them; a new data folder starts without them, as a first run does.
    platform::Art::shared().setCache(
        std::make_unique<platform::ArtCache>(dataDir + QStringLiteral("/cache/art"), clock));
    if (fullScreen)
        view.showMaximized();
    else
        view.show();
    const int status = app.exec();
    runner.reset();
    platform::Vibrator::device().setOutput(nullptr);
    platform::Art::shared().setCache(nullptr); // it reads the clock, which goes first
    return status;
}
