#include "server/SocialMeteo.h"

#include "model/Model.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Picture.h"
#include "platform/scene/Stage.h"
#include "server/Lista.h"

#include <QLinearGradient>

using platform::Clip;

SocialMeteo::SocialMeteo(Clip* parent) : Clip(parent, QStringLiteral("socialMeteo")) {
    face = new platform::Picture(this, QStringLiteral("case"), QStringLiteral("socialPanel"));
    // The placeholder lies behind the list: the rows cover it once they are filled, and a
    // pull before the first data still shows the refresh indicator over it.
    bgInit = new platform::Picture(this, QStringLiteral("bgInit"), QStringLiteral("socialInit"));
    bgInit->setY(Lista::yDefault);
    bgInit->setTouchTransparent();
    lista = new Lista(this);
    // The face's top edge and corners lie over the rows scrolling beneath them.
    auto* rim = new platform::Picture(this, QStringLiteral("rim"), QStringLiteral("socialRim"));
    rim->setTouchTransparent();
    // The rows fade into the face (its colour there) at the window's bottom edge.
    constexpr double fadeHeight = Lista::fadeHeight;
    QLinearGradient fade(0, -fadeHeight, 0, 0);
    fade.setColorAt(0, QColor(249, 245, 236, 0));
    fade.setColorAt(1, QColor(249, 245, 236));
    fadeOut = new platform::Panel(this, QStringLiteral("fadeOut"),
                                  QRectF(14, -fadeHeight, 452, fadeHeight), fade);
    fadeOut->setTouchTransparent();
    fadeOut->setVisible(false); // over the rows, once there are some
    // The menu's handle stands over the bottom of the list; the face is cut away around it.
    notch = new platform::Picture(this, QStringLiteral("notch"), QStringLiteral("socialNotch"));
    notch->setTouchTransparent();
    grip = new Clip(this, QStringLiteral("grip"));
    grip->setPos(240, gripHeight / 2);
    new platform::Picture(grip, QStringLiteral("handle"), QStringLiteral("socialGrip"));
    // The whole top band of the case is the handle, not only the bar drawn on it.
    grip->setHitArea(QRectF(-240, -gripHeight / 2, 480, gripHeight));
    grip->setMouseChildren(false);
    grip->on(QStringLiteral("press"), this, &SocialMeteo::onGripPress);
    updateRectangle(false);
    setY(openY);
    setVisible(false); // until the start mode is applied
}

void SocialMeteo::populateData(const ReadReply& reply) {
    if (lista->populateData(reply)) {
        bgInit->setVisible(false);
        fadeOut->setVisible(true);
    }
}

void SocialMeteo::updateRectangle(bool bannerShown) {
    notch->setPos(240, Lista::area().bottom() - (bannerShown ? bannerHeight : 0));
    // A row's texts are longer than the room beside the notch: the rows are seen down to its
    // top only.
    lista->bannerShown = bannerShown;
    lista->setWindowBottom(notch->y() + notch->boundingRect().top());
    fadeOut->setY(lista->window().bottom());
}

void SocialMeteo::setOpenY(double y) {
    const bool resting = !closed && !tweening(Prop::Y) && stage().dragged() != this;
    openY = y;
    if (resting)
        setY(y);
}

void SocialMeteo::setOpenMode(bool open) {
    stopTween(Prop::Y);
    closed = !open;
    setY(open ? openY : closedY());
    lista->setShown(open);
    setVisible(true);
}

void SocialMeteo::openSocialMeteoFnct() {
    closed = false;
    lista->setShown(true);
    slideTo(openY);
}

void SocialMeteo::onGripPress(platform::Event&) {
    lista->setShown(true);
    stopTween(Prop::Y);
    stage().startDrag(this, QRectF(x(), openY, 0, dragLimit() - openY));
    stage().addReleaseListener({this, "panelRelease"}, [this](QPointF) { onRelease(); });
}

void SocialMeteo::onRelease() {
    stage().removeReleaseListener({this, "panelRelease"});
    if (stage().dragged() == this)
        stage().stopDrag();
    if (y() > closeThreshold()) {
        closed = true;
        dispatch(QStringLiteral("closeSocialMeteoEvent"));
        // Out of sight once down: the list is hidden, so that the rows of later readings are
        // not measured until it opens again.
        slideTo(closedY(), [this] { lista->setShown(false); });
    } else {
        closed = false;
        slideTo(openY);
    }
}

void SocialMeteo::slideTo(double y, std::function<void()> done) {
    tween(Prop::Y, y, slideSeconds, platform::Ease::Regular, std::move(done));
}
