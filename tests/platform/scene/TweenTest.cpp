/*
 * Checks property animation under a virtual clock that moves only when a test advances it: easing,
 * completion callbacks, tweens replaced, stopped or orphaned halfway, and a page that slides in
 * and out. Tween durations are in seconds and clock steps in milliseconds, so a tween of 1.0 ends
 * after advance(1000).
 */
#include "platform/controls/Page.h"
#include "platform/scene/Clip.h"
#include "platform/scene/Stage.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

using platform::Clip;
using platform::Ease;

namespace {
struct Scene {
    platform::VirtualClock clock{1000}; // one frame a millisecond: exact sampling
    platform::Stage stage{clock};
    Clip* root = new Clip(stage, "root");
    Clip* box = new Clip(root, "box");
};
} // namespace

TEST(Tween, StrongEaseOutIsQuintic) {
    for (double t : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0})
        EXPECT_NEAR(platform::easeValue(Ease::Strong, t), 1 - std::pow(1 - t, 5), 1e-12) << t;
    // At the midpoint 1 - (1 - 0.5)^2 is 0.75, whereas the fifth power used for Strong gives
    // 0.96875.
    EXPECT_NEAR(platform::easeValue(Ease::Regular, 0.5), 0.75, 1e-12);
}

TEST(Tween, StartsFromTheCurrentValueAndEndsExactlyOnTime) {
    Scene s;
    s.box->setX(100);
    bool done = false;
    s.box->tween(Clip::Prop::X, 200, 1.0, Ease::Linear, [&] { done = true; });
    // Halfway in time is halfway in value for Linear: 100 + (200 - 100) * 0.5 = 150. The next 499
    // ms stop one short of the end, so the callback must still be waiting.
    s.clock.advance(500);
    EXPECT_NEAR(s.box->x(), 150, 1e-9);
    s.clock.advance(499);
    EXPECT_FALSE(done);
    s.clock.advance(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(s.box->x(), 200);
}

TEST(Tween, NewTweenOnTheSamePropertyRedirectsWithoutAJump) {
    Scene s;
    bool firstDone = false;
    s.box->tween(Clip::Prop::Y, 1000, 1.0, Ease::Strong, [&] { firstDone = true; });
    s.clock.advance(300);
    const double reached = s.box->y();
    s.box->tween(Clip::Prop::Y, 0, 1.0, Ease::Strong);
    // One millisecond into the new Strong tween the value has dropped by 1 - 0.999^5, about 0.5
    // percent, which fits the 1 percent allowed below.
    s.clock.advance(1);
    EXPECT_NEAR(s.box->y(), reached, reached * 0.01); // continues from where it was
    s.clock.advance(2000);
    EXPECT_EQ(s.box->y(), 0);
    EXPECT_FALSE(firstDone); // the replaced tween never completes
}

TEST(Tween, ClipDestroyedWhileTweeningIsLeftAlone) {
    Scene s;
    s.box->tween(Clip::Prop::Alpha, 0, 1.0, Ease::Linear);
    delete s.box;
    s.clock.advance(2000); // must not touch the deleted clip
    EXPECT_EQ(s.stage.tweener().count(), 0u);
}

TEST(Page, SlidesInHiddenAtRestAndReportsAdEvents) {
    Scene s;
    // The page rests hidden at 790 and opens at 230.
    auto* page = new platform::Page(s.root, "page", platform::Page::Axis::X, 790, 230);
    QStringList events;
    for (const char* name : {"showAdMobEvent", "hideAdMobEvent"})
        s.root->on(name, {&s, name}, [&events, name](platform::Event&) { events << name; });
    EXPECT_FALSE(page->visible());
    EXPECT_EQ(page->x(), 790);
    page->entra();
    EXPECT_TRUE(page->visible());
    // The slide in lasts 550 ms and the show event comes with its last frame. The hide event is
    // different: esci raises it at once, while the page stays visible until it has slid out.
    s.clock.advance(549);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_GT(page->x(), 230);
    s.clock.advance(1);
    EXPECT_EQ(page->x(), 230);
    EXPECT_EQ(events, QStringList({"showAdMobEvent"}));
    page->entra(); // already open: nothing
    page->esci();
    EXPECT_EQ(events, QStringList({"showAdMobEvent", "hideAdMobEvent"}));
    s.clock.advance(300);
    EXPECT_TRUE(page->visible());
    s.clock.advance(300);
    EXPECT_EQ(page->x(), 790);
    EXPECT_FALSE(page->visible());
    EXPECT_FALSE(page->isOpen());
}

TEST(Page, SubPagesRaiseNoAdEvents) {
    Scene s;
    // The last argument turns the ad events off; the slides themselves still run, and 1000 ms is
    // longer than either.
    auto* sub = new platform::Page(s.root, "sub", platform::Page::Axis::X, 560, 0, false);
    int events = 0;
    s.root->on("showAdMobEvent", {&s, "s"}, [&](platform::Event&) { ++events; });
    s.root->on("hideAdMobEvent", {&s, "h"}, [&](platform::Event&) { ++events; });
    sub->entra();
    s.clock.advance(1000);
    sub->esci();
    s.clock.advance(1000);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(sub->visible());
}

// The frame tick is asked for only while something moves: a chain of tweens keeps it, the last
// one to end (or to be stopped) lets it go.
TEST(Tween, FramesRunOnlyWhileATweenRuns) {
    Scene s;
    EXPECT_FALSE(s.clock.framesWanted());
    s.box->tween(Clip::Prop::X, 10, 0.01, Ease::Linear, [&] {
        s.box->tween(Clip::Prop::Y, 10, 0.01, Ease::Linear); // started as the first ends
    });
    EXPECT_TRUE(s.clock.framesWanted());
    // Ten milliseconds end the X tween, and its callback starts the Y tween within the same
    // advance, so the request for frames must survive the handover.
    s.clock.advance(10);
    EXPECT_EQ(s.box->x(), 10);
    EXPECT_TRUE(s.clock.framesWanted());
    s.clock.advance(10);
    EXPECT_EQ(s.box->y(), 10);
    EXPECT_FALSE(s.clock.framesWanted());
    s.box->tween(Clip::Prop::Alpha, 0, 1.0, Ease::Linear);
    // Stopping, like the deletion further down, must release the frames immediately: the clock is
    // not advanced before the check.
    s.box->stopTween(Clip::Prop::Alpha);
    EXPECT_FALSE(s.clock.framesWanted());
    s.box->tween(Clip::Prop::Alpha, 0, 1.0, Ease::Linear);
    delete s.box;
    EXPECT_FALSE(s.clock.framesWanted());
}
