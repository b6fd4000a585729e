// One full repaint of the home screen, as the view paints it, at phone sizes: on the first
// run, under the tutorial's veil, and as every later start shows it, without.
#include "app/tovrinmain.h"
#include "home/Clock.h"
#include "home/Meteo.h"
#include "home/OrologioBG.h"
#include "model/Model.h"
#include "model/ReadReply.h"
#include "pages/Tutorial.h"
#include "platform/Config.h"
#include "platform/DesktopAdsSdk.h"
#include "platform/DesktopPhotoDevices.h"
#include "platform/Fonts.h"
#include "platform/Http.h"
#include "platform/QtGeolocation.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/Storage.h"
#include "server/BtnSocMetShow.h"
#include "server/SocialMeteo.h"
#include "weather/WeatherPipeline.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void fullRepaint(benchmark::State& state) {
    const QSize screen(int(state.range(0)), int(state.range(1)));
    QTemporaryDir dir;
    platform::VirtualClock clock;
    platform::Storage storage(clock, dir.path());
    platform::Http http(clock, 15000, 1 << 20);
    platform::DesktopAdsSdk ads;
    platform::QtGeolocation geolocation;
    platform::DesktopPhotoDevices photo(clock, true);
    platform::Stage stage(clock);
    Model::discardInstance();
    auto* root = new tovrinmain(
        stage,
        AppServices{platform::Config::app(), storage, http, ads, geolocation, photo.devices()},
        screen);
    // A home screen after a fetch: current conditions and the revealed five-day strip.
    Clock* face = root->bg->clock;
    face->meteoTool->updateMeteo("Milan, Italy", "IT", "801", "6", "67%");
    const char* codes[] = {"800", "500", "801", "211", "804"};
    for (int i = 0; i < 5; ++i)
        face->setMeteo(i, root->weather().giornoSettLabel[(3 + i) % 7], codes[i],
                       QString::number(-3 + i), QString::number(7 + i));
    face->startAnim();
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
    root->socialMeteo->populateData(ReadReply::parse(QStringLiteral("{\"righe\":[%1]}").arg(rows)));
    clock.advance(3000); // past the fade-in and the reveals
    // Opened after the start has applied the saved start mode, which closes it.
    root->socialMeteo->setOpenMode(true);
    root->btnSocMedShow->setOpenMode(false);
    const bool firstRun = state.range(2) != 0;
    if (!firstRun)
        root->tutorial->skipFnct();
    platform::StageView view(stage, screen);
    view.setVisibleArea(root->visibleArea());
    view.setBackdropArea(root->backdropArea());
    view.show(); // lays out the viewport at the screen's size
    QCoreApplication::processEvents();
    QImage frame(screen, QImage::Format_ARGB32_Premultiplied);
    int second = 0;
    for (auto _ : state) {
        // Move the hands so no cached frame of the whole screen could be reused.
        root->bg->clock->setOra(10, 10, second++ % 60);
        QPainter p(&frame);
        view.render(&p, QRectF(), view.viewport()->rect());
        p.end();
        benchmark::DoNotOptimize(frame.bits());
    }
    state.SetLabel(QStringLiteral("%1x%2%3")
                       .arg(screen.width())
                       .arg(screen.height())
                       .arg(firstRun ? " first run" : "")
                       .toStdString());
}

} // namespace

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
