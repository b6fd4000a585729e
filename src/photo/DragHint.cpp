#include "photo/DragHint.h"

#include "platform/controls/Picture.h"

DragHint::DragHint(platform::Clip* parent) : platform::Clip(parent, QStringLiteral("drag")) {
    arrows_ = new platform::Picture(this, QStringLiteral("arrows"), QStringLiteral("dragHint"),
                                    QStringLiteral("horizontal"));
    setTouchTransparent();
    setVisible(false);
    setAlpha(0);
}

void DragHint::play(bool vertical) {
    using platform::Ease;
    arrows_->setElement(vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal"));
    const Prop along = vertical ? Prop::Y : Prop::X;
    // A new picture's hint replaces the last one whole: the old nudges, along either side, and
    // the fade they end in would otherwise still run and hide the new arrows.
    for (Prop p : {Prop::X, Prop::Y})
        arrows_->stopTween(p);
    stopTween(Prop::Alpha);
    arrows_->setPos(0, 0);
    setVisible(true);
    tween(Prop::Alpha, 1, 0.25, Ease::Regular);
    // Out along the side and back, then gone.
    arrows_->tween(along, 22, 0.45, Ease::Regular, [this, along] {
        arrows_->tween(along, -22, 0.7, Ease::Regular, [this, along] {
            arrows_->tween(along, 0, 0.45, Ease::Regular, [this] {
                tween(Prop::Alpha, 0, 0.35, Ease::Regular, [this] { setVisible(false); });
            });
        });
    });
}
