/*
 * Runs scripts of touch commands on virtual time and checks the boxes reported for elements, where
 * touches land, how a bad command ends a script and how frames are counted. Scripted ties a runner
 * to a view and keeps its exit code; Targets adds a small stage that records presses and releases.
 * A test starts the script and then advances the clock, which carries it through its waits and
 * swipes. The code is 0 after a script that ran through and 2 after one stopped by a bad line.
 */
#include "platform/automation/ScriptRunner.h"
#include "platform/scene/SceneBounds.h"

#include "location/PopUpMeteo.h"
#include "platform/scene/Stage.h"
#include "platform/scene/StageView.h"
#include "support/AppFixture.h"
#include "support/Screens.h"
#include "weather/ForecastDaily.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using platform::Clip;
using platform::ScriptRunner;

namespace {

// A clip that draws the given rectangle.
struct Box : Clip {
    Box(Clip* parent, const QString& name, QRectF r) : Clip(parent, name), r(r) {}
    QRectF boundingRect() const override { return r; }
    QRectF r;
};

// A runner on virtual time over a stage that the test builds, or over the whole app.
struct Scripted {
    // The runner refers to the view, so view must stay declared before it. The model function is
    // optional; the test that dumps the app supplies one.
    Scripted(platform::Stage& stage, std::function<QJsonObject()> model = {})
        : view(stage, {480, 800}), runner(stage, view, std::move(model)) {
        QObject::connect(&runner, &ScriptRunner::finished, [this](int code) { exitCode = code; });
    }
    void start(const QStringList& lines) {
        runner.setLines(lines);
        runner.start();
    }
    platform::StageView view;
    ScriptRunner runner;
    int exitCode = -1; // still running
};

// A bare stage with two targets that record where they were pressed, and where every touch
// was let go.
struct Targets {
    Targets() {
        // Reaches from -1000 to 2000 both ways, so a press at any position used here arrives at
        // the root and is recorded, on a box or beside it.
        root->setHitArea(QRectF(-1000, -1000, 3000, 3000));
        a->setPos(100, 100);
        b->setPos(300, 500);
        root->on("press", {this, "press"}, [this](platform::Event& e) { presses << e.stagePos; });
        stage.addReleaseListener({this, "release"}, [this](QPointF p) {
            releases << p;
            releaseTimes << clock.now();
        });
    }
    platform::VirtualClock clock;
    platform::Stage stage{clock};
    Clip* root = new Clip(stage, "root");
    // Centred on its own origin, so @a means the point where it stands, (100, 100).
    Box* a = new Box(root, "a", QRectF(-10, -10, 20, 20));
    Box* b = new Box(root, "b", QRectF(0, 0, 40, 20)); // centred off its origin, at (320, 510)
    Scripted script{stage};
    QList<QPointF> presses, releases;
    // Virtual milliseconds since the clock was made, which is also when the script starts in the
    // tests that read them.
    QList<qint64> releaseTimes;
};

// An unknown path gives an empty object, whose bounds print as "[]", so the comparison fails with
// a readable message.
QJsonObject node(const QJsonArray& nodes, const QString& path) {
    for (const auto& n : nodes)
        if (n.toObject()["path"].toString() == path)
            return n.toObject();
    return {};
}

// Readable in a failure message.
std::string box(double x, double y, double w, double h) {
    return QJsonDocument(QJsonArray{x, y, w, h}).toJson(QJsonDocument::Compact).toStdString();
}
std::string boundsOf(const QJsonObject& node) {
    return QJsonDocument(node["bounds"].toArray()).toJson(QJsonDocument::Compact).toStdString();
}
// Lists of points are compared as text, so that a failure prints the coordinates.
std::string points(const QList<QPointF>& list) {
    std::string out;
    for (QPointF p : list)
        out += QStringLiteral("(%1, %2) ").arg(p.x()).arg(p.y()).toStdString();
    return out;
}

} // namespace

TEST(ScriptBounds, SceneBoxOfWhatIsDrawnOrElseOfTheTouchAreaAndVisibleChildren) {
    platform::VirtualClock clock;
    platform::Stage stage(clock);
    Clip* root = new Clip(stage, "root");
    root->setPos(10, 0); // the root's own transform counts too
    auto* panel = new Clip(root, "panel");
    panel->setPos(90, 200);
    panel->setScaleXY(2);
    auto* art = new Box(panel, "art", QRectF(-10, -5, 20, 10));
    // Turned by 90 degrees, the 20 × 10 box spans x -5 to 5 and y -10 to 10. Moved by 5, doubled,
    // then shifted by (90, 200) and the root's 10, it starts at (100, 180) and measures 20 × 40.
    art->setPos(5, 0);
    art->setRotation(90);
    auto* button = new Clip(panel, "button");
    // Doubled and shifted like the art, this lands at (60, 160) and is 20 wide. Together with the
    // art it stretches the panel's box from (60, 160) to (120, 220).
    button->setHitArea(QRectF(-20, -20, 10, 10));
    // Large enough to change the panel's box if it were counted; asked for by its own path, it
    // still reports its size.
    auto* hidden = new Box(panel, "hidden", QRectF(0, 0, 500, 500));
    hidden->setVisible(false);
    auto* empty = new Clip(root, "empty");
    empty->setPos(20, 40);
    (new Box(root, "nudged", QRectF(0, 0, 1, 1)))->setPos(1.0 / 3, 2.0 / 3);

    // Paths start below the root, whose name is left out. Bounds are rounded to two decimals: the
    // nudged box at 10.333 and 0.667 reads 10.33 and 0.67.
    const QJsonArray nodes = ScriptRunner::dumpNodes(*root);
    const struct {
        const char* path;
        std::string bounds;
    } cases[] = {
        {"panel/art", box(100, 180, 20, 40)},   // rotated, then scaled and moved by its parents
        {"panel/button", box(60, 160, 20, 20)}, // draws nothing: its touch area
        {"panel/hidden", box(100, 200, 1000, 1000)},
        {"panel", box(60, 160, 60, 60)}, // its visible children, the hidden one left out
        {"empty", box(30, 40, 0, 0)},    // nothing at all: a point where it stands
        {"nudged", box(10.33, 0.67, 1, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(boundsOf(node(nodes, c.path)), c.bounds) << c.path;
}

TEST(ScriptBounds, AppElementsWhereTheyAreSeen) {
    AppFixture f;
    const QJsonArray nodes = ScriptRunner::dumpNodes(*f.stage.root());
    EXPECT_EQ(boundsOf(node(nodes, "bg")), box(0, 5, 480, 480)); // centred on (240, 245)
    // The weather window draws nothing itself; its centre is on the invisible button over it.
    const QPointF centre = platform::sceneBounds(*f.app->find("bg/clock/meteoTool")).center();
    EXPECT_EQ(f.app->hitTest(centre), f.app->find("bg/clock/meteoToolBtn"));
}

TEST(ScriptPositions, TapOnTheWeatherWindowOpensTheCityChooser) {
    AppFixture f;
    Scripted s(f.stage, [] { return Model::instance().toJson(); });
    QTemporaryDir dir;
    const QString dump = dir.filePath("d.json");
    s.start({"wait 1000", "tap @bg/clock/meteoTool", "wait 1000", "dump " + dump});
    // The clock moves in two steps. At 1000 ms the chooser must still be closed; the second step
    // ends at 2100 ms, past the second wait and the dump that follows it.
    f.clock.advance(1000);
    EXPECT_FALSE(screens(f.app).popUpMeteo->visible());
    f.clock.advance(1100);
    ASSERT_EQ(s.exitCode, 0);
    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject popUp =
        node(QJsonDocument::fromJson(file.readAll())["nodes"].toArray(), "popUpMeteo");
    EXPECT_TRUE(popUp["visible"].toBool());
    // A scale and an opacity of 1 show that the card is fully open, so the bounds below are those
    // of its resting place.
    EXPECT_EQ(popUp["scaleX"].toDouble(), 1);
    EXPECT_EQ(popUp["alpha"].toDouble(), 1);
    EXPECT_EQ(boundsOf(popUp), box(33, 101, 414, 286)); // the open card
}

TEST(ScriptPositions, SwipeDownFromTheClockOpensTheForecast) {
    AppFixture f;
    Scripted s(f.stage);
    // From the clock's centre at (240, 245) down by 150 to (240, 395), taking 200 ms.
    s.start({"wait 1000", "swipe @bg 0 150 200"});
    f.clock.advance(1500);
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_TRUE(screens(f.app).forecastDaily->isOpen());
}

TEST(ScriptPositions, ElementIsLookedUpWhenTheCommandRuns) {
    Targets t;
    t.script.start({"tap @a", "wait 100", "press @a", "release 7 8"});
    // Stops in the middle of the script's 100 ms wait, so the box moves after the tap and before
    // the press. A position looked up at the start would give (100, 100) twice.
    t.clock.advance(50);
    t.a->setPos(200, 250);
    t.clock.advance(100);
    EXPECT_EQ(t.script.exitCode, 0);
    EXPECT_EQ(points(t.presses), points({{100, 100}, {200, 250}}));
    EXPECT_EQ(points(t.releases), points({{100, 100}, {7, 8}}));
}

TEST(ScriptPositions, SwipeFromPointsOrElementsToPointsElementsOrAnOffset) {
    // Two numbers after a point are an end point, but after an element they are an offset: (100 +
    // 30, 100 - 40) is (130, 60). The times are multiples of 16 ms: 500 becomes 31 × 16 = 496, and
    // a swipe given no time takes 240.
    const struct {
        const char* line;
        QPointF from, to;
        qint64 ms;
    } cases[] = {
        {"swipe 10 20 30 40", {10, 20}, {30, 40}, 240},
        {"swipe @a 30 -40", {100, 100}, {130, 60}, 240}, // an offset, not an end point
        {"swipe @a 30 -40 500", {100, 100}, {130, 60}, 496},
        {"swipe @a @b 0", {100, 100}, {320, 510}, 0},
        {"swipe 10 20 @b", {10, 20}, {320, 510}, 240},
    };
    for (const auto& c : cases) {
        // A new stage for each case starts the clock at 0 again, so the release time equals the
        // length of the swipe.
        Targets t;
        t.script.start({c.line});
        t.clock.advance(1000);
        EXPECT_EQ(t.script.exitCode, 0) << c.line;
        EXPECT_EQ(points(t.presses), points({c.from})) << c.line;
        EXPECT_EQ(points(t.releases), points({c.to})) << c.line;
        EXPECT_EQ(t.releaseTimes, QList<qint64>{c.ms}) << c.line;
    }
}

TEST(ScriptPositions, BadPositionStopsTheScriptAtItsLine) {
    const struct {
        const char* line;
        // The start of the message after the line number, not the whole of it.
        const char* says;
    } cases[] = {
        {"tap @nowhere", "no element @nowhere"},
        {"press @a/deeper", "no element @a/deeper"},
        {"tap @", "no element @"},
        {"swipe @nowhere 1 2", "no element @nowhere"},
        {"swipe 1 2 @nowhere", "no element @nowhere"},
        {"tap 10", "tap needs X Y or @path"},
        {"move nan 3", "move needs X Y or @path"},
        {"release @a 5", "release needs X Y or @path"},
        {"swipe @a 10", "swipe needs"},
        {"swipe @a 10 x", "swipe needs"},
        {"swipe 1 2 3", "swipe needs"},
        {"swipe @a @b 100 7", "swipe needs"},
        {"swipe @a 1 2 -5", "swipe time must be milliseconds"},
    };
    for (const auto& c : cases) {
        Targets t;
        testing::internal::CaptureStderr();
        t.script.start({"wait 10", "# then", c.line, "tap @a"});
        t.clock.advance(1000);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t.script.exitCode, 2) << c.line;
        EXPECT_NE(err.find(std::string("script line 3: ") + c.says), std::string::npos)
            << c.line << ": " << err;
        EXPECT_TRUE(t.presses.isEmpty() && t.releases.isEmpty()) << c.line; // nothing more ran
    }
}

TEST(ScriptFrames, StopReportsTheFramesSinceStartAndTheWorstInterval) {
    Targets t;
    // Something moves from 100 ms to 400 ms of the script's time: frames tick 60 times a second.
    platform::Clock::FrameSubscription moving;
    platform::Timer begin(t.clock, 100), end(t.clock, 400);
    begin.onTimeout = [&] { moving = t.clock.onFrame([] {}); };
    end.onTimeout = [&] { moving.reset(); };
    begin.start();
    end.start();
    testing::internal::CaptureStdout();
    // The first count covers the whole movement. The second begins at 600 ms, when all is at rest,
    // and must start from zero instead of carrying on from the first.
    t.script.start({"frames start", "wait 600", "frames stop slide", "frames start", "wait 100",
                    "frames stop rest", "quit"});
    t.clock.advance(1000);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(t.script.exitCode, 0);
    // 300 ms of frames at 16 or 17 ms: the first follows a rest, so 17 intervals are timed.
    EXPECT_NE(out.find("frames slide: 17 frames, worst interval 17 ms\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("frames rest: 0 frames, worst interval 0 ms\n"), std::string::npos) << out;
}

TEST(ScriptFrames, StopWithoutAStartOrANameStopsTheScript) {
    // A stop with no start before it, a command without its word, and a start with a word too many
    // all get the same message.
    for (const char* line : {"frames stop x", "frames", "frames start now"}) {
        Targets t;
        testing::internal::CaptureStderr();
        t.script.start({line, "tap @a"});
        t.clock.advance(100);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t.script.exitCode, 2) << line;
        EXPECT_NE(err.find("frames needs start, or stop NAME after a start"), std::string::npos)
            << line << ": " << err;
        EXPECT_TRUE(t.presses.isEmpty()) << line;
    }
    Targets t; // "frames start" then "frames stop" alone: the name is missing
    testing::internal::CaptureStderr();
    t.script.start({"frames start", "frames stop"});
    t.clock.advance(100);
    // Ends the capture and drops the text; only the exit code matters for this case.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.script.exitCode, 2);
}
