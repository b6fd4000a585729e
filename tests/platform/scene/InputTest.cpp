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
    Panel* button = new Panel(root, "button", QRectF(100, 100, 50, 50));
    QStringList log;
    void record(Clip* c, const char* name) {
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
    s.stage.press({120, 120});
    s.stage.release({300, 300});
    EXPECT_TRUE(s.log.isEmpty());
}

TEST(Input, TouchTransparentAndHiddenElementsLetTouchesThrough) {
    Screen s;
    s.record(s.root, "press");
    s.button->setTouchTransparent();
    s.stage.press({120, 120});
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
    group->setMouseEnabled(false);
    EXPECT_EQ(s.root->hitTest({310, 310}), s.back);
}

TEST(Input, DraggedClipFollowsTheFingerWithinItsBounds) {
    Screen s;
    s.stage.press({120, 120});
    s.stage.startDrag(s.button, QRectF(0, 0, 0, 300));
    s.stage.move({140, 250});
    EXPECT_EQ(s.button->pos(), QPointF(0, 130));
    s.stage.move({140, 900});
    EXPECT_EQ(s.button->pos(), QPointF(0, 300));
}
