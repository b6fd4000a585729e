#pragma once

#include "platform/scene/Clip.h"

#include <QPointF>
#include <vector>

namespace platform {

// Turns a drag on one or more elements of a page into one named event per direction. It is
// an invisible child of its host, so its events bubble through the host to the controller.
class SwipeAI : public Clip {
    Q_OBJECT
public:
    SwipeAI(Clip* host, std::vector<Clip*> targets, QString evtUp = {}, QString evtRight = {},
            QString evtDown = {}, QString evtLeft = {});
    ~SwipeAI() override;

    QString evtUp, evtRight, evtDown, evtLeft;
    double mdInitX = 0, mdInitY = 0;

    enum class Direction { None, Up, Right, Down, Left };
    // The shared geometry of every swipe in the app: longer than 80 units, in strict bands.
    static Direction classify(double dx, double dy);
    static Direction classifyAngle(double angleDeg, double distance);

private:
    void onPress(Event& e);
    void onRelease(QPointF stagePos);
    std::vector<Clip*> targets_;
};

} // namespace platform
