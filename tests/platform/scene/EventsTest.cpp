/*
 * Checks how events travel through a three-level clip tree: bubbling, duplicate registration,
 * nested dispatch and handlers added or removed in mid-delivery. Most handlers append to a shared
 * log that is compared as a whole, so a wrong order fails as surely as a missing call.
 */
#include "platform/scene/Clip.h"
#include "platform/scene/Stage.h"

#include <gtest/gtest.h>

#include <QStringList>

using platform::Clip;
using platform::Event;

namespace {

struct Tree {
    // Declaration order matters: members are initialised in this order, the stage needs the clock
    // and the clips need the stage.
    platform::VirtualClock clock;
    platform::Stage stage{clock};
    Clip* root = new Clip(stage, "root");
    Clip* page = new Clip(root, "page");
    Clip* button = new Clip(page, "button");
    QStringList log;
    void listen(Clip* c, const QString& name, const QString& tag) {
        // The key pairs clip and tag, so repeating a call with the same arguments adds no second
        // handler.
        c->on(name, {c, tag.toUtf8()}, [this, tag](Event& e) {
            log << tag + ":" + e.target->name() + ">" + e.currentTarget->name();
        });
    }
};

} // namespace

TEST(Events, BubbleFromDispatcherThroughAncestorsToRoot) {
    Tree t;
    t.listen(t.root, "go", "r");
    t.listen(t.page, "go", "p");
    t.listen(t.button, "go", "b");
    t.button->dispatch("go");
    EXPECT_EQ(t.log, QStringList({"b:button>button", "p:button>page", "r:button>root"}));
}

TEST(Events, DuplicateSubscriptionHasNoEffectAndOnceRemovesItself) {
    Tree t;
    t.listen(t.root, "go", "r");
    t.listen(t.root, "go", "r");
    t.root->once("go", {&t, "once"}, [&](Event&) { t.log << "once"; });
    t.button->dispatch("go");
    t.button->dispatch("go");
    EXPECT_EQ(t.log, QStringList({"r:button>root", "once", "r:button>root"}));
}

TEST(Events, EventRaisedInsideAHandlerIsDeliveredBeforeItContinues) {
    Tree t;
    t.root->on("first", {&t, "a"}, [&](Event&) {
        t.log << "first-begin";
        t.button->dispatch("second");
        t.log << "first-end";
    });
    t.root->on("second", {&t, "b"}, [&](Event&) { t.log << "second"; });
    t.page->dispatch("first");
    EXPECT_EQ(t.log, QStringList({"first-begin", "second", "first-end"}));
}

TEST(Events, HandlerRemovedDuringDeliveryIsSkippedAndOneAddedWaits) {
    Tree t;
    t.root->on("go", {&t, "a"}, [&](Event&) {
        t.log << "a";
        // The key alone identifies b, which has not had its turn yet and so never runs. In the
        // second round the line below repeats c's key, so c still logs only once.
        t.root->off("go", {&t, "b"});
        t.root->on("go", {&t, "c"}, [&](Event&) { t.log << "c"; });
    });
    t.root->on("go", {&t, "b"}, [&](Event&) { t.log << "b"; });
    t.page->dispatch("go");
    EXPECT_EQ(t.log, QStringList({"a"}));
    t.page->dispatch("go");
    EXPECT_EQ(t.log, QStringList({"a", "a", "c"}));
}

TEST(Events, MemberHandlersAreIdentifiedByObjectAndMethod) {
    struct Owner {
        int n = 0;
        void handle(Event&) { ++n; }
    } owner;
    Tree t;
    t.root->on("go", &owner, &Owner::handle);
    t.root->on("go", &owner, &Owner::handle);
    t.button->dispatch("go");
    EXPECT_EQ(owner.n, 1);
    t.root->off("go", &owner, &Owner::handle);
    t.button->dispatch("go");
    EXPECT_EQ(owner.n, 1);
}
