// What the photo page spends on a picture: decoding a camera's JPEG at the size it is shown
// (against decoding it whole, and the check that its data is whole), a very large PNG on the
// worker against what the GUI thread spends handing it over, and making the shared file (the
// composition drawn alone, then encoded).
#include "photo/Camera.h"
#include "photo/Graphic.h"
#include "platform/controls/Bitmap.h"
#include "platform/devices/DesktopPhotoDevices.h"
#include "platform/devices/JpegCheck.h"
#include "platform/devices/PhotoFile.h"
#include "platform/devices/PhotoLoader.h"
#include "platform/scene/Clip.h"
#include "platform/scene/Stage.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A 12-megapixel JPEG with detail in it, so the encoder and decoder do real work.
const QByteArray& cameraJpeg() {
    static const QByteArray bytes = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient sky(0, 0, 4000, 3000);
        sky.setColorAt(0, QColor(90, 150, 235));
        sky.setColorAt(1, QColor(40, 130, 70));
        p.fillRect(image.rect(), sky);
        for (int i = 0; i < 400; ++i)
            p.fillRect(QRect((i * 997) % 4000, (i * 613) % 3000, 60, 40),
                       QColor::fromHsv((i * 37) % 360, 160, 220));
        p.end();
        return platform::PhotoFile::jpeg(image, 90);
    }();
    return bytes;
}

void decodeForTheFrame(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::PhotoFile::decode(cameraJpeg(), 720));
    state.SetLabel("4000x3000 JPEG to 960x720");
}

void decodeWhole(benchmark::State& state) {
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(cameraJpeg());
        QImageReader reader(&buffer);
        benchmark::DoNotOptimize(reader.read());
    }
    state.SetLabel("4000x3000 JPEG, every pixel");
}

void checkJpegWhole(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::JpegCheck::decodesWhole(cameraJpeg()));
    state.SetLabel("4000x3000 JPEG, every scan at an eighth");
}

// A 10000 x 10000 PNG in a file, as a user may pick one.
const QString& largePng() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("large.png"));
        QImage image(10000, 10000, QImage::Format_RGB32);
        image.fill(QColor(40, 160, 90));
        QPainter(&image).fillRect(2000, 3000, 4000, 2000, QColor(200, 60, 40));
        image.save(p);
        return p;
    }();
    return path;
}

void decodeLargePng(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::PhotoFile::read(largePng(), 720));
    state.SetLabel("10000x10000 PNG to 720x720, on the worker");
}

void handLargePngToTheWorker(benchmark::State& state) {
    platform::VirtualClock clock;
    platform::PhotoLoader loader(clock, platform::PhotoLoader::Runs::OnWorker);
    largePng();
    for (auto _ : state) {
        auto pending = loader.read(largePng(), 720, [](platform::PhotoLoader::Result) {});
        state.PauseTiming();
        loader.waitForWorker(60000);
        state.ResumeTiming();
    }
    state.SetLabel("10000x10000 PNG: what the GUI thread spends on a pick");
}

void shareFile(benchmark::State& state) {
    platform::VirtualClock clock;
    platform::DesktopPhotoDevices devices(clock, true);
    platform::Stage stage(clock);
    auto* root = new platform::Clip(stage, QStringLiteral("root"));
    auto* page = new Camera(root, devices.devices());
    page->graphic->updateGraphic("Milan, Italy", "801", "6", "67", "few clouds");
    const auto picture = platform::PhotoFile::decode(cameraJpeg(), 720);
    new platform::Bitmap(page->photo, QStringLiteral("picture"), picture->image);
    page->graphic->setVisible(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            platform::PhotoFile::jpeg(page->capture(), Camera::jpgQuality).size());
    state.SetLabel("720x720, picture and overlay, quality 87");
}

} // namespace

BENCHMARK(decodeForTheFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(checkJpegWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeLargePng)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(handLargePngToTheWorker)->Unit(benchmark::kMicrosecond)->Iterations(3);
BENCHMARK(shareFile)->Unit(benchmark::kMillisecond);
