/*
 * Exercises timers, posted work and frame callbacks on a clock that moves only when a test
 * advances it, so due times can be checked to the millisecond without waiting. A small clock with
 * hand-set frame times covers uneven frames, which steady virtual time would not produce.
 */
#include "platform/io/Clock.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Timer;
using platform::VirtualClock;

// The repeating timer is due at 2000, 4000, 6000, 8000 and 10000 ms. The steps end at 2999, 3000
// and 10000, so it has fired once after the first and five times after the last.
TEST(Clock, OneShotAndRepeatingTimersFireOnVirtualTime) {
    VirtualClock clock;
    int once = 0, repeat = 0;
    Timer a(clock, 3000);
    a.onTimeout = [&] { ++once; };
    Timer b(clock, 2000, true);
    b.onTimeout = [&] { ++repeat; };
    a.start();
    b.start();
    clock.advance(2999);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(repeat, 1);
    clock.advance(1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(a.running());
    // A long step fires a repeating timer once per period, in order.
    clock.advance(7000);
    EXPECT_EQ(repeat, 5);
    EXPECT_EQ(once, 1);
}

// The stop comes at 200 ms, in the middle of one long advance; a timer that kept going would reach
// ten calls by 1000 ms.
TEST(Clock, TimerStoppedInsideItsOwnCallbackStaysStopped) {
    VirtualClock clock;
    int n = 0;
    Timer t(clock, 100, true);
    t.onTimeout = [&] {
        if (++n == 2)
            t.stop();
    };
    t.start();
    clock.advance(1000);
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(t.running());
}

TEST(Clock, DestroyedTimerNeverFires) {
    VirtualClock clock;
    int n = 0;
    {
        // The inner scope destroys the timer while it is running and before its 10 ms are up.
        Timer t(clock, 10);
        t.onTimeout = [&] { ++n; };
        t.start();
    }
    clock.advance(100);
    EXPECT_EQ(n, 0);
}

TEST(Clock, FramesTickAtTheFrameRateAndPostedWorkRunsFirst) {
    VirtualClock clock(60);
    std::vector<std::string> log;
    // Frames are wanted only while this subscription is held; resetting it ends them.
    auto sub = clock.onFrame([&] { log.push_back("frame"); });
    clock.post([&] { log.push_back("posted"); });
    clock.advance(1000);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "posted");
    EXPECT_EQ(std::count(log.begin(), log.end(), "frame"), 60);
    EXPECT_TRUE(clock.framesWanted());
    sub.reset();
    EXPECT_FALSE(clock.framesWanted());
    clock.advance(1000);
    EXPECT_EQ(std::count(log.begin(), log.end(), "frame"), 60);
}

TEST(Clock, WallClockFollowsVirtualTime) {
    VirtualClock clock;
    clock.setLocalTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    clock.advance(1000);
    EXPECT_EQ(clock.localTime().date(), QDate(2027, 1, 1));
    EXPECT_EQ(clock.localTime().time(), QTime(0, 0, 0));
}

// Frames at whatever times a test gives, as a loaded machine delivers them.
class LateFrames : public platform::Clock {
public:
    LateFrames() : Clock(60) {}
    qint64 now() const override { return now_; }
    qint64 epochMs() const override { return now_; }
    void frameAt(qint64 t) {
        // The time must be set first, since the interval reported to the watch is measured from
        // it.
        now_ = t;
        runFrame();
    }

private:
    qint64 now_ = 0;
};

// The watch hears the milliseconds since the previous frame, or -1 when there is none to measure
// from: 134 to 190 gives 56, while 900 gives -1 because the subscription was dropped after 207.
TEST(Clock, FrameWatchIsToldEachIntervalAndARestBreaksTheChain) {
    LateFrames clock;
    std::vector<qint64> told;
    clock.watchFrames([&](qint64 since) { told.push_back(since); });
    auto sub = clock.onFrame([] {});
    for (const qint64 t : {100, 117, 134, 190, 207})
        clock.frameAt(t);
    sub.reset(); // a rest: the next movement's first frame follows no frame
    sub = clock.onFrame([] {});
    clock.frameAt(900);
    clock.frameAt(917);
    EXPECT_EQ(told, (std::vector<qint64>{-1, 17, 17, 56, 17, -1, 17}));
    sub.reset();
    EXPECT_FALSE(clock.framesWanted()); // the watch itself asks for no frames
    // An empty function removes the watch, so the frame at 1000 adds no eighth entry.
    clock.watchFrames({});
    clock.frameAt(1000);
    EXPECT_EQ(told.size(), 7u);
}
