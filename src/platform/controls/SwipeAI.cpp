/*
 * Measures a drag from a press on a target to the release and dispatches the event named for its
 * direction. The press stores the start point and registers a release listener; the release
 * removes it, classifies the movement and claims the gesture before dispatching.
 */
#include "platform/controls/SwipeAI.h"

#include "platform/scene/Stage.h"

#include <cmath>
#include <numbers>

namespace platform {

SwipeAI::SwipeAI(Clip* host, std::vector<Clip*> targets, QString up, QString right, QString down,
                 QString left)
    : Clip(host, QStringLiteral("swipeAI")), evtUp(std::move(up)), evtRight(std::move(right)),
      evtDown(std::move(down)), evtLeft(std::move(left)), targets_(std::move(targets)) {
    for (Clip* t : targets_)
        t->on("press", this, &SwipeAI::onPress);
}

SwipeAI::~SwipeAI() {
    // The listener captures this object, so it must not outlive it when a drag is still under way.
    stage().removeReleaseListener({this, "swipe"});
}

SwipeAI::Direction SwipeAI::classify(double dx, double dy) {
    return classifyAngle(std::atan2(dy, dx) * 180.0 / std::numbers::pi, std::hypot(dx, dy));
}

SwipeAI::Direction SwipeAI::classifyAngle(double a, double distance) {
    if (distance <= 80)
        return Direction::None;
    // Y grows downwards, so up is negative: (0, -100) gives -90 degrees. Between the bands, as at
    // 45 degrees, there is no direction.
    if (a > -120 && a < -60)
        return Direction::Up;
    if (a > -30 && a < 30)
        return Direction::Right;
    if (a > 60 && a < 120)
        return Direction::Down;
    // Left straddles the jump from 180 to -180, hence two open ranges.
    if (a < -150 || a > 150)
        return Direction::Left;
    return Direction::None;
}

void SwipeAI::onPress(Event& e) {
    const QPointF p = parentClip()->fromStage(e.stagePos);
    mdInitX = p.x();
    mdInitY = p.y();
    stage().addReleaseListener({this, "swipe"}, [this](QPointF at) { onRelease(at); });
}

void SwipeAI::onRelease(QPointF stagePos) {
    stage().removeReleaseListener({this, "swipe"});
    const QPointF p = parentClip()->fromStage(stagePos);
    QString name;
    switch (classify(p.x() - mdInitX, p.y() - mdInitY)) {
    case Direction::Up:
        name = evtUp;
        break;
    case Direction::Right:
        name = evtRight;
        break;
    case Direction::Down:
        name = evtDown;
        break;
    case Direction::Left:
        name = evtLeft;
        break;
    case Direction::None:
        break;
    }
    // A direction without an event name ends here too, leaving the gesture unclaimed.
    if (name.isEmpty())
        return;
    // The press was this swipe: the control under it is not tapped as well.
    stage().claimGesture();
    dispatch(name);
}

} // namespace platform
