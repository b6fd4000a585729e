/*
 * Checks how a press and a release become one of four swipe events, both through the static
 * classifiers and through a live stage. A Host places the swipe control on a page offset from the
 * stage and logs the names of events that reach the root. Screen angles apply: y grows downwards,
 * so -90 degrees is up.
 */
#include "platform/controls/SwipeAI.h"
#include "platform/controls/Panel.h"
#include "platform/scene/Stage.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <numbers>

using platform::Clip;
using platform::SwipeAI;

namespace {

struct Host {
    platform::VirtualClock clock;
    platform::Stage stage{clock};
    Clip* root = new Clip(stage, "root");
    platform::Panel* page = new platform::Panel(root, "page", QRectF(0, 0, 480, 800));
    SwipeAI* swipe = new SwipeAI(page, {page}, "up", "right", "down", "left");
    QStringList events;
    // Listening on the root, not on the control, also shows that events travel up the tree with
    // the control still their target.
    Host() {
        page->setPos(100, 0); // host coordinates differ from the stage's
        for (const char* n : {"up", "right", "down", "left"})
            root->on(n, {this, n}, [this, n](platform::Event& e) {
                EXPECT_EQ(e.target, swipe);
                events << n;
            });
    }
    void drag(QPointF from, double angleDeg, double length) {
        const double a = angleDeg * std::numbers::pi / 180;
        stage.press(from);
        stage.release(from + QPointF(std::cos(a), std::sin(a)) * length);
    }
};

} // namespace

// Each direction owns an open band 60 degrees wide, with 30-degree gaps between: 29.9 is right,
// while 30, 45 and 60 are nothing. Left wraps round, so 180 and -180 both count. The length must
// exceed 80.
TEST(SwipeAI, BandsAndThresholdAreStrict) {
    using D = SwipeAI::Direction;
    const struct {
        double angle, length;
        D expected;
    } cases[] = {
        {-90, 81, D::Up},      {0, 81, D::Right},      {90, 81, D::Down},     {180, 81, D::Left},
        {-180, 81, D::Left},   {0, 80, D::None},       {-60, 200, D::None},   {30, 200, D::None},
        {60, 200, D::None},    {150, 200, D::None},    {45, 200, D::None},    {-120, 200, D::None},
        {-150, 200, D::None},  {-30, 200, D::None},    {120, 200, D::None},   {-60.1, 200, D::Up},
        {29.9, 200, D::Right}, {-150.1, 200, D::Left}, {119.9, 200, D::Down},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SwipeAI::classifyAngle(c.angle, c.length), c.expected)
            << c.angle << " " << c.length;
    EXPECT_EQ(SwipeAI::classify(81, 0), D::Right);
    EXPECT_EQ(SwipeAI::classify(80, 0), D::None);
}

TEST(SwipeAI, DragsRaiseTheEventOfTheirDirection) {
    const struct {
        double angle;
        const char* expected;
    } cases[] = {{-90, "up"}, {10, "right"}, {95, "down"}, {170, "left"}, {45, ""}, {-135, ""}};
    for (const auto& c : cases) {
        // A fresh host per case keeps the log to one drag; a repeated event would show as "up,up".
        Host h;
        h.drag({300, 400}, c.angle, 150);
        EXPECT_EQ(h.events.join(","), QString(c.expected)) << c.angle;
    }
}

TEST(SwipeAI, ReleaseIsTakenAnywhereAndEmptyNamesRaiseNothing) {
    Host h;
    h.stage.press({150, 400});
    h.stage.release({-300, 400}); // far outside the page
    EXPECT_EQ(h.events, QStringList({"left"}));
    // The listener for "down" stays registered, so only the emptied name can keep this 500-pixel
    // drag silent.
    h.swipe->evtDown.clear();
    h.drag({300, 100}, 90, 500);
    EXPECT_EQ(h.events, QStringList({"left"}));
}

TEST(SwipeAI, RecordsTheStartInHostCoordinates) {
    Host h;
    h.stage.press({150, 400});
    // The page sits at x = 100, so stage x 150 is 50 on the page.
    EXPECT_EQ(h.swipe->mdInitX, 50);
    EXPECT_EQ(h.swipe->mdInitY, 400);
}
