/*
 * Drives PhotoLoader through both of its ways of running work and checks whether, when and on
 * which thread the answer comes. With a worker, a test waits for it and then delivers the queued
 * calls by hand, since no event loop runs here; in place, flushing the virtual clock delivers the
 * answers. The returned handle decides: once it is cancelled or replaced, its load no longer
 * answers.
 */
#include "platform/devices/PhotoLoader.h"

#include "platform/io/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

using platform::PhotoLoader;

namespace {

constexpr int boundMs = 20000; // a bound for a loaded machine, never a measure

// Delivers what the worker has queued for the GUI thread.
void deliverAnswers() {
    // A null receiver stands for all objects of this thread; calls queued from another thread
    // arrive as MetaCall events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

PhotoLoader::Result somePicture() {
    return platform::PhotoFile::Decoded{QImage(4, 4, QImage::Format_RGB32), QSize(4, 4)};
}

} // namespace

TEST(PhotoLoader, DecodesOnItsWorkerAndAnswersOnTheGuiThread) {
    platform::VirtualClock clock;
    PhotoLoader loader(clock, PhotoLoader::Runs::OnWorker);
    QTemporaryDir dir;
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(dir.filePath("p.png")));

    // Atomic because the work writes it on the worker's thread while this one goes on.
    std::atomic<QThread*> ranOn = nullptr;
    QThread* answeredOn = nullptr;
    std::optional<QSize> read;
    auto checked = loader.run(
        [&ranOn] {
            ranOn = QThread::currentThread();
            return somePicture();
        },
        [&answeredOn](PhotoLoader::Result) { answeredOn = QThread::currentThread(); });
    auto file = loader.read(dir.filePath("p.png"), 720, [&read](PhotoLoader::Result r) {
        ASSERT_TRUE(r);
        read = r->image.size();
    });
    EXPECT_TRUE(checked.pending() && file.pending());
    ASSERT_TRUE(loader.waitForWorker(boundMs));
    EXPECT_EQ(answeredOn, nullptr); // not until the GUI thread's loop runs
    deliverAnswers();
    EXPECT_NE(ranOn.load(), QThread::currentThread());
    EXPECT_EQ(answeredOn, QThread::currentThread());
    // 900 rows shrink to 720, a factor of 0.8, so 1200 columns become 960.
    EXPECT_EQ(read, QSize(960, 720));
    EXPECT_FALSE(checked.pending() || file.pending());
}

TEST(PhotoLoader, AnAbandonedLoadNeverAnswersAndOneNotStartedNeverRuns) {
    platform::VirtualClock clock;
    PhotoLoader loader(clock, PhotoLoader::Runs::OnWorker);
    QSemaphore decoding, mayFinish;
    std::atomic<int> runs = 0;
    int answers = 0;
    const auto work = [&] {
        ++runs;
        decoding.release();
        // Holds the worker here, so that the first load is surely unfinished when its handle is
        // given up.
        mayFinish.acquire();
        return somePicture();
    };
    const auto answer = [&answers](PhotoLoader::Result) { ++answers; };
    auto first = loader.run(work, answer);
    auto second = loader.run(work, answer);
    auto third = loader.run(work, answer);
    ASSERT_TRUE(decoding.tryAcquire(1, boundMs)); // the first is being decoded
    first = {};                                   // given up while it is
    second.cancel();                              // given up before it starts
    // Two permits, for the first and third loads. Had the second run too, it would have taken one
    // and left the third blocked, and the wait below would fail.
    mayFinish.release(2);
    ASSERT_TRUE(loader.waitForWorker(boundMs));
    deliverAnswers();
    EXPECT_EQ(runs, 2); // the first and the third
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(third.pending());
}

TEST(PhotoLoader, InPlaceTheAnswerStillComesLaterAndOnlyToAHandleKept) {
    platform::VirtualClock clock;
    PhotoLoader loader(clock, PhotoLoader::Runs::InPlace);
    int answers = 0;
    PhotoLoader::Pending kept;
    // Replaced from inside its own answer, as a page does that picks again at once.
    kept = loader.run(somePicture, [&](PhotoLoader::Result r) {
        ++answers;
        EXPECT_TRUE(r);
        kept = loader.run(somePicture, [&answers](PhotoLoader::Result) { answers += 10; });
    });
    auto dropped = loader.run(somePicture, [&answers](PhotoLoader::Result) { answers += 100; });
    EXPECT_EQ(answers, 0);
    dropped.cancel();
    clock.flush();
    // 1 from the first answer and 10 from the load it started, whose answer the same flush
    // delivers; the cancelled load would have added 100.
    EXPECT_EQ(answers, 11);
}
