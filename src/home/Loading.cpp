/*
 * Spins four ring pictures, each at its own pace. startTween sets the flag and starts each ring;
 * retweena then chains itself from the end of one turn to the next until stopTween clears the
 * flag.
 */
#include "home/Loading.h"

#include "platform/controls/Picture.h"

Loading::Loading(platform::Clip* parent, const QString& name) : platform::Clip(parent, name) {
    c0 = new platform::Picture(this, QStringLiteral("c0"), QStringLiteral("loadingC0"));
    c1 = new platform::Picture(this, QStringLiteral("c1"), QStringLiteral("loadingC1"));
    c2 = new platform::Picture(this, QStringLiteral("c2"), QStringLiteral("loadingC2"));
    c3 = new platform::Picture(this, QStringLiteral("c3"), QStringLiteral("loadingC3"));
}

void Loading::startTween() {
    spinning_ = true;
    for (int i = 0; i < 4; ++i)
        retweena(i);
}

void Loading::stopTween() {
    // Cleared before the tweens are stopped, so an end callback that still arrives starts no new
    // turn.
    spinning_ = false;
    for (platform::Picture* ring : rings())
        ring->stopTween(Prop::Rotation);
}

void Loading::retweena(int i) {
    if (!spinning_)
        return;
    platform::Picture* ring = rings()[i];
    // A full turn looks the same as 0, so the jump back is not seen, and the next tween has its
    // whole way to go.
    ring->setRotation(0);
    ring->tween(Prop::Rotation, turns[i].degrees, turns[i].seconds, platform::Ease::Linear,
                [this, i] { retweena(i); });
}
