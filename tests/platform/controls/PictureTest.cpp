#include "platform/controls/Picture.h"
#include "platform/drawing/PoolPainting.h"
#include "platform/scene/Stage.h"
#include "support/ImageDifference.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

using platform::Clip;
using platform::Picture;

namespace {

QImage white(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

QTransform turned(double degrees) {
    return QTransform().translate(100, 100).rotate(degrees).scale(2, 2);
}

} // namespace

// A bar that fills its picture edge to edge, turned: it shows as the same bar filled by the
// painter, in the same place and with edges as smooth.
TEST(Picture, ATurnedPictureCoversWhatItsShapeCoversWithSmoothEdges) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bar.svg"));
    QFile svg(path);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10" viewBox="0 0 40 10">)"
        R"(<rect width="40" height="10"/></svg>)");
    svg.close();
    platform::VirtualClock clock;
    platform::Stage stage(clock);
    auto* bar = new Picture(new Clip(stage, "root"), "bar", path);

    for (const double degrees : {3.0, 30.0, 45.0, 97.0, 200.0, 333.0}) {
        QImage shown = white({200, 200});
        {
            QPainter p(&shown);
            p.setTransform(turned(degrees));
            bar->paint(&p, nullptr, nullptr);
        }
        QImage filled = white({200, 200});
        {
            QPainter p(&filled);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(turned(degrees));
            p.fillRect(QRectF(0, 0, 40, 10), Qt::black);
        }
        // Filtered edges are up to 17 levels away from exact coverage; hard edges, or edges a
        // pixel out, are more than 120 away.
        EXPECT_LE(largestDifference(shown, filled), 32) << degrees;
    }
}

TEST(PoolPainting, PaintsOnAThreadOfTheGlobalPoolAndInPlaceFromOne) {
    QThreadPool* pool = QThreadPool::globalInstance();
    QThread* paintedOn = nullptr;
    platform::paintInPool([&] { paintedOn = QThread::currentThread(); });
    EXPECT_NE(paintedOn, QThread::currentThread());
    EXPECT_TRUE(pool->contains(paintedOn));

    // A task of a pool with one thread that waited for another task of it would wait for ever.
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QThread* task = nullptr;
    pool->start([&] {
        task = QThread::currentThread();
        platform::paintInPool([&] { paintedOn = QThread::currentThread(); });
    });
    EXPECT_TRUE(pool->waitForDone(10000));
    pool->setMaxThreadCount(threads);
    EXPECT_EQ(paintedOn, task);
}
