/*
 * Drives a stage with synthetic touches and checks which clip they reach and what they turn into:
 * a press, a click, a tap, a drag or nothing. A touch runs from press, through any moves, to
 * release or cancel. Listeners mostly write to a log, so the order of delivery is tested along
 * with the delivery itself.
 */
#include "platform/controls/Panel.h"
#include "platform/scene/Clip.h"
#include "platform/scene/Stage.h"

#include <gtest/gtest.h>

#include <QStringList>

using platform::Clip;
using platform::Event;
using platform::Panel;

namespace {

struct Screen {
    platform::VirtualClock clock;
    platform::Stage stage{clock};
    Clip* root = new Clip(stage, "root");
    Panel* back = new Panel(root, "back", QRectF(0, 0, 480, 800));
    // Added after back, it lies on top: (120, 120) falls inside its 100 to 150 square, while (300,
    // 300) reaches back.
    Panel* button = new Panel(root, "button", QRectF(100, 100, 50, 50));
    QStringList log;
    void record(Clip* c, const char* name) {
        // The handler keeps the bare pointer, so name has to outlive the screen, as the string
        // literals passed here do.
        c->on(name, {c, name}, [this, name](Event& e) {
            log << QString("%1 %2@%3").arg(name, e.target->name(), e.currentTarget->name());
        });
    }
};

} // namespace

TEST(Input, ReleaseListenersRunBeforeTheClickWhichBubbles) {
    Screen s;
    s.record(s.button, "click");
    s.record(s.root, "click");
    s.stage.addReleaseListener({&s, "anywhere"}, [&](QPointF) { s.log << "release anywhere"; });
    s.stage.press({120, 120});
    s.stage.release({125, 125});
    EXPECT_EQ(s.log, QStringList({"release anywhere", "click button@button", "click button@root"}));
}

TEST(Input, NoClickWhenReleasedOverAnotherElement) {
    Screen s;
    s.record(s.root, "click");
    // The press lands on button and the release on back, so not even root, the parent of both,
    // hears a click.
    s.stage.press({120, 120});
    s.stage.release({300, 300});
    EXPECT_TRUE(s.log.isEmpty());
}

TEST(Input, TouchTransparentAndHiddenElementsLetTouchesThrough) {
    Screen s;
    s.record(s.root, "press");
    s.button->setTouchTransparent();
    s.stage.press({120, 120});
    // Both mouse flags go back on first, so the second press passes the button only because it is
    // hidden.
    s.button->setMouseEnabled(true);
    s.button->setMouseChildren(true);
    s.button->setVisible(false);
    s.stage.press({120, 120});
    EXPECT_EQ(s.log, QStringList({"press back@root", "press back@root"}));
}

TEST(Input, ContainerWithoutMouseChildrenTakesItsChildrensTouches) {
    Screen s;
    auto* group = new Clip(s.root, "group");
    new Panel(group, "part", QRectF(300, 300, 20, 20));
    group->setMouseChildren(false);
    EXPECT_EQ(s.root->hitTest({310, 310}), group);
    // With its children already closed to touches, the group was the one target left; switching it
    // off as well lets the touch fall to back.
    group->setMouseEnabled(false);
    EXPECT_EQ(s.root->hitTest({310, 310}), s.back);
}

TEST(Input, DraggedClipFollowsTheFingerWithinItsBounds) {
    Screen s;
    s.stage.press({120, 120});
    // The rectangle limits the clip's position, not the finger: zero width pins x at 0 and y may
    // run from 0 to 300. Moving from 120 to 250 gives y 130; moving to 900 would give 780, which
    // is held at 300.
    s.stage.startDrag(s.button, QRectF(0, 0, 0, 300));
    s.stage.move({140, 250});
    EXPECT_EQ(s.button->pos(), QPointF(0, 130));
    s.stage.move({140, 900});
    EXPECT_EQ(s.button->pos(), QPointF(0, 300));
}

TEST(Input, APressThatStraysBeyondItsToleranceIsNoTap) {
    const struct {
        double tolerance; // negative: the stage's own
        double moved;
        bool clicks;
    } cases[] = {
        {-1, 0, true},
        {-1, platform::Stage::tapSlop, true},
        {-1, platform::Stage::tapSlop + 0.5, false},
        {5, 5, true}, // a control's own tolerance, reached and not passed
        {5, 5.5, false},
        {30, 25, true}, // one more lenient than the stage's
    };
    for (const auto& c : cases) {
        Screen s;
        s.record(s.button, "click");
        // Set on the parent, it holds for the controls inside.
        if (c.tolerance >= 0)
            s.root->setTapTolerance(c.tolerance);
        // Starting at 110 leaves room inside the button: the 25 move ends at 135, short of the
        // edge at 150, so only the distance is on trial.
        s.stage.press({110, 110});
        s.stage.move({110 + c.moved, 110}); // the farthest point counts, not where it lifts
        s.stage.release({110, 110});
        EXPECT_EQ(s.log.size(), c.clicks ? 1 : 0) << c.tolerance << " " << c.moved;
    }
}

TEST(Input, AClaimedGestureMakesNoClickAndNoTapButEveryReleaseListenerHearsIt) {
    for (bool claimed : {false, true}) {
        Screen s;
        s.record(s.button, "click");
        // Registered ahead of the drag listener, so the claim is already made when that one's turn
        // comes, and it must be called all the same.
        s.stage.addReleaseListener({&s, "swipe"}, [&](QPointF) {
            if (claimed)
                s.stage.claimGesture();
        });
        s.stage.addReleaseListener({&s, "drag"}, [&](QPointF) { s.log << "drag ends"; });
        s.stage.press({120, 120});
        // Added while the finger is down and good for one release, which is why the second touch
        // below logs no tap.
        s.stage.addTapListener({&s, "tap"}, [&](QPointF) { s.log << "tap"; });
        s.stage.release({120, 120});
        const QStringList expected = claimed
                                         ? QStringList{"drag ends"}
                                         : QStringList{"drag ends", "tap", "click button@button"};
        EXPECT_EQ(s.log, expected) << claimed;
        // The claim was that press's only.
        s.log.clear();
        s.stage.removeReleaseListener({&s, "swipe"});
        s.stage.press({120, 120});
        s.stage.release({120, 120});
        EXPECT_EQ(s.log, QStringList({"drag ends", "click button@button"}));
    }
}

TEST(Input, ATapListenerHearsTheReleaseWhereverTheFingerWent) {
    Screen s;
    s.stage.press({120, 120});
    s.stage.addTapListener({&s, "tap"}, [&](QPointF at) { s.log << QString::number(at.x()); });
    // A sideways move of 280 stops well outside the button, yet the tap listener is still called
    // and gets the point of release.
    s.stage.move({400, 120});
    s.stage.release({400, 120});
    s.stage.release({400, 120}); // a second release hears nothing: the listener was for one
    EXPECT_EQ(s.log, QStringList{"400"});
}

TEST(Input, ACancelledTouchEndsItsGesturesWhereTheyBeganWithNoTap) {
    Screen s;
    s.record(s.button, "click");
    QPointF heard;
    s.stage.addReleaseListener({&s, "swipe"}, [&](QPointF at) { heard = at; });
    s.stage.press({120, 120});
    s.stage.addTapListener({&s, "tap"}, [&](QPointF) { s.log << "tap"; });
    s.stage.startDrag(s.button, QRectF(0, 0, 0, 300));
    // The drag has carried the button to y 5 by now, so finding it at 0 afterwards shows that
    // cancel put it back.
    s.stage.move({120, 125}); // within any tolerance: it would have been a tap
    s.stage.cancel();
    EXPECT_EQ(heard, QPointF(120, 120)); // as if the finger had not moved
    EXPECT_EQ(s.button->pos(), QPointF(0, 0));
    EXPECT_TRUE(s.log.isEmpty());
    EXPECT_FALSE(s.stage.touching());
    s.stage.cancel(); // nothing to cancel
    EXPECT_EQ(s.button->pos(), QPointF(0, 0));
}
