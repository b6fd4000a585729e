/*
 * Turns a press into a rotation, a vibration and two stage listeners: the release springs the
 * button back, and the tap runs onAction. Both listeners are registered under the button's own
 * address and a name, by which they are removed.
 */
#include "photo/PhotoButton.h"

#include "model/VibrationAI.h"
#include "platform/scene/Stage.h"

PhotoButton::PhotoButton(platform::Clip* parent, const QString& name, const QString& art,
                         VibrationAI& vibration, bool needsEnable)
    : platform::FrameClip(parent, name, art), vibration_(vibration), needsEnable_(needsEnable) {
    setEnabled(true);
    setHitArea(QRectF(-48, -48, 96, 96));
    on(QStringLiteral("press"), this, &PhotoButton::pressed);
}

PhotoButton::~PhotoButton() {
    // The listeners capture this, so they must not outlive the button if it is destroyed during a
    // press.
    stage().removeReleaseListener({this, "release"});
    stage().removeTapListener({this, "tap"});
}

void PhotoButton::pressed(platform::Event&) {
    // Checked before anything is registered, so an ignored press can neither turn the button nor
    // act.
    if (needsEnable_ && !enabled())
        return;
    tween(Prop::Rotation, pressedDegrees, pressSeconds, platform::Ease::Strong);
    vibration_.vibra(50);
    stage().addReleaseListener({this, "release"}, [this](QPointF) { released(); });
    // Wherever the finger lifts, unless the press became the page's swipe.
    stage().addTapListener({this, "tap"}, [this](QPointF) {
        if (onAction)
            onAction();
    });
}

void PhotoButton::released() {
    stage().removeReleaseListener({this, "release"});
    tween(Prop::Rotation, 0, backSeconds, platform::Ease::Elastic);
}
