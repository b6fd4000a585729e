#include "location/PopUpMeteo.h"

#include "model/Model.h"

PopUpMeteo::PopUpMeteo(platform::Clip* parent)
    : platform::Clip(parent, QStringLiteral("popUpMeteo")) {
    setPos(xClosed, 244);
    setScaleXY(0.3);
    setAlpha(0);
    setVisible(false);
}

void PopUpMeteo::animateTo(double scale, double x, double alpha) {
    const double seconds = 0.3;
    tween(Prop::ScaleX, scale, seconds, platform::Ease::Strong);
    tween(Prop::ScaleY, scale, seconds, platform::Ease::Strong);
    tween(Prop::X, x, seconds, platform::Ease::Strong);
    // Visible whenever it can be seen at all.
    tween(Prop::Alpha, alpha, seconds, platform::Ease::Strong, {},
          [this] { setVisible(this->alpha() > 0); });
}

void PopUpMeteo::apriPopUp(bool notFound) {
    isOpen = true;
    setVisible(true);
    animateTo(1, xOpen, 1);
    const Model& m = Model::instance();
    if (m.showCityADMob && !m.showEverADMob) dispatch(QStringLiteral("showAdMobEvent"));
    if (notFound) notFoundShown = true;
}

void PopUpMeteo::chiudiPopUp() {
    if (!isOpen) return;
    isOpen = false;
    if (Model::instance().showCityADMob) dispatch(QStringLiteral("hideAdMobEvent"));
    animateTo(0.3, xClosed, 0);
    notFoundShown = false;
}
