// One full repaint of the home screen, as the view paints it, at phone sizes: on the first
// run, under the tutorial's veil, and as every later start shows it, without.
#include "app/tovrinmain.h"
#include "home/Clock.h"
#include "home/Meteo.h"
#include "home/OrologioBG.h"
#include "model/Model.h"
#include "model/ReadReply.h"
#include "pages/Tutorial.h"
#include "platform/devices/DesktopAdsSdk.h"
#include "platform/devices/DesktopPhotoDevices.h"
#include "platform/devices/QtGeolocation.h"
#include "platform/drawing/Fonts.h"
#include "platform/io/Config.h"
#include "platform/io/Http.h"
#include "platform/io/Storage.h"
#include "platform/scene/Stage.h"
#include "platform/scene/StageView.h"
#include "server/BtnSocMetShow.h"
#include "server/SocialMeteo.h"
#include "support/Screens.h"
#include "weather/WeatherPipeline.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

// The home screen as the app builds it, on the services of a test and a clock of its own.
struct Home {
    explicit Home(QSize screen)
        : storage(clock, dir.path()), http(clock, 15000, 1 << 20), photo(clock, true),
          stage(clock) {
        Model::discardInstance();
        root = new tovrinmain(
            stage,
            AppServices{platform::Config::app(), storage, http, ads, geolocation, photo.devices()},
            screen);
    }
    // Current conditions and the five days, as a fetch gives them: the strip's reveal starts.
    void fetched() {
        Clock* face = screens(root).bg->clock;
        face->meteoTool->updateMeteo("Milan, Italy", "IT", "801", "6", "67%");
        const char* codes[] = {"800", "500", "801", "211", "804"};
        for (int i = 0; i < 5; ++i)
            face->setMeteo(i, root->weather().giornoSettLabel[(3 + i) % 7], codes[i],
                           QString::number(-3 + i), QString::number(7 + i));
        face->startAnim();
    }
    // A view of the stage at the screen's size, laid out, as the app shows it.
    std::unique_ptr<platform::StageView> view(QSize screen) {
        auto v = std::make_unique<platform::StageView>(stage, screen);
        v->setVisibleArea(root->visibleArea());
        v->setBackdropArea(root->backdropArea());
        v->show(); // lays out the viewport at the screen's size
        QCoreApplication::processEvents();
        return v;
    }

    QTemporaryDir dir;
    platform::VirtualClock clock;
    platform::Storage storage;
    platform::Http http;
    platform::DesktopAdsSdk ads;
    platform::QtGeolocation geolocation;
    platform::DesktopPhotoDevices photo;
    platform::Stage stage;
    tovrinmain* root;
};

// Counts the repaints a widget is sent.
struct Repaints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        count += e->type() == QEvent::Paint;
        return false;
    }
};

void fullRepaint(benchmark::State& state) {
    const QSize screen(int(state.range(0)), int(state.range(1)));
    Home home(screen);
    tovrinmain* root = home.root;
    platform::VirtualClock& clock = home.clock;
    // A home screen after a fetch: current conditions and the revealed five-day strip.
    home.fetched();
    // The social panel open, with a list of readings from other users.
    QString rows;
    const char* places[] = {"Milan, Italy",           "Tokyo, Japan",   "São Paulo, Brazil",
                            "London, United Kingdom", "Москва, Россия", "Mumbai, India"};
    for (int i = 0; i < 6; ++i)
        rows +=
            QStringLiteral("%1{\"conditions\":\"%2\",\"location\":\"%3\",\"temperature\":\"%4\","
                           "\"humidity\":\"%5\",\"ts\":%6}")
                .arg(i ? "," : "")
                .arg(113 + 3 * i)
                .arg(places[i])
                .arg(3 * i - 4)
                .arg(40 + 9 * i)
                .arg(1798000000 + 60 * i);
    screens(root).socialMeteo->populateData(
        ReadReply::parse(QStringLiteral("{\"righe\":[%1]}").arg(rows)));
    clock.advance(3000); // past the fade-in and the reveals
    // Opened after the start has applied the saved start mode, which closes it.
    screens(root).socialMeteo->setOpenMode(true);
    screens(root).btnSocMedShow->setOpenMode(false);
    const bool firstRun = state.range(2) != 0;
    if (!firstRun)
        screens(root).tutorial->skipFnct();
    const std::unique_ptr<platform::StageView> view = home.view(screen);
    QImage frame(screen, QImage::Format_ARGB32_Premultiplied);
    int second = 0;
    for (auto _ : state) {
        // Move the hands so no cached frame of the whole screen could be reused.
        screens(root).bg->clock->setOra(10, 10, second++ % 60);
        QPainter p(&frame);
        view->render(&p, QRectF(), view->viewport()->rect());
        p.end();
        benchmark::DoNotOptimize(frame.bits());
    }
    state.SetLabel(QStringLiteral("%1x%2%3")
                       .arg(screen.width())
                       .arg(screen.height())
                       .arg(firstRun ? " first run" : "")
                       .toStdString());
}

// What a start paints while it moves: the clock's fade-in and the strip's reveal after a
// fetch, frame by frame on the app's clock, each frame painted as the view paints what changed.
void startAnimation(benchmark::State& state) {
    const QSize screen(int(state.range(0)), int(state.range(1)));
    int repaints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<Home>(screen);
        screens(home->root).tutorial->skipFnct();
        std::unique_ptr<platform::StageView> view = home->view(screen);
        Repaints counted;
        view->viewport()->installEventFilter(&counted);
        state.ResumeTiming();
        screens(home->root).bg->clock->setOra(10, 10, 0); // the first time given: the fade-in
        home->fetched();
        for (int frame = 0; frame < 96; ++frame) { // 1.6 s at 60 frames a second
            home->clock.advance(frame % 3 == 2 ? 16 : 17);
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        repaints = counted.count;
        view.reset();
        home.reset();
        state.ResumeTiming();
    }
    state.counters["repaints"] = repaints;
    state.SetLabel(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
}

} // namespace

BENCHMARK(startAnimation)
    ->ArgNames({"width", "height"})
    ->Args({480, 800})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(fullRepaint)
    ->ArgNames({"width", "height", "firstRun"})
    ->Args({480, 800, 1})
    ->Args({1080, 1920, 1})
    ->Args({480, 800, 0})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Fonts::configure();
    QApplication app(argc, argv);
    platform::Fonts::load();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
