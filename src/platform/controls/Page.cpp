/*
 * Slides a page between outPos_ and inPos_ along one axis. entra() and esci() flip isOpen_ and
 * start the tween; onStep() sets the visibility on the way, and onArrived() reports a finished
 * opening.
 */
#include "platform/controls/Page.h"

namespace platform {

Page::Page(Clip* parent, const QString& name, Axis axis, double outPos, double inPos, bool adEvents)
    : Clip(parent, name), AdSlot(QStringLiteral("FIRST_LEVEL")), axis_(axis), outPos_(outPos),
      inPos_(inPos), adEvents_(adEvents) {
    setProp(axis_ == Axis::X ? Prop::X : Prop::Y, outPos_);
    setVisible(false);
}

void Page::setMargin(double margin) {
    deltaH = margin;
    placeEdges();
}

void Page::entra() {
    if (isOpen_)
        return;
    isOpen_ = true;
    setMouseChildren(true);
    slideTo(inPos_);
}

void Page::esci() {
    if (!isOpen_)
        return;
    isOpen_ = false;
    // Once leaving, the page still covers what it covered, but none of its controls acts.
    setMouseChildren(false);
    slideTo(outPos_);
    if (adEvents_)
        dispatch("hideAdMobEvent");
    leaving();
}

void Page::slideTo(double target) {
    const Prop p = axis_ == Axis::X ? Prop::X : Prop::Y;
    setVisible(true);
    tween(
        p, target, slideSeconds, Ease::Strong, [this, target] { onArrived(target); },
        [this] { onStep(); });
}

// Compared exactly: the page is hidden only while it stands on outPos_ itself, not during the
// slide.
void Page::onStep() {
    setVisible(prop(axis_ == Axis::X ? Prop::X : Prop::Y) != outPos_);
}

// A finished closing reports nothing here, as esci() has already raised its event and called
// leaving().
void Page::onArrived(double target) {
    if (target != inPos_)
        return;
    if (adEvents_)
        dispatch("showAdMobEvent");
    arrived();
}

} // namespace platform
