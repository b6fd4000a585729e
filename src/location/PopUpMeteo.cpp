#include "location/PopUpMeteo.h"

#include "model/LangText.h"
#include "model/Model.h"
#include "platform/Panel.h"
#include "platform/TextField.h"

PopUpMeteo::PopUpMeteo(platform::Clip* parent)
    : platform::Clip(parent, QStringLiteral("popUpMeteo")), platform::AdSlot(
                                                                QStringLiteral("POPUP")) {
    setPos(xClosed, 244);
    auto* card = new platform::Panel(this, QStringLiteral("card"), QRectF(-200, -120, 400, 240),
                                     QColor(22, 27, 48, 245), 22);
    card->setPen(QPen(QColor(255, 255, 255, 46), 1));
    cityNotFound = new platform::Clip(this, QStringLiteral("cityNotFound"));
    auto* txt = new platform::TextField(
        cityNotFound, QStringLiteral("txt"),
        {.size = 16, .bold = true, .color = QColor(242, 107, 78), .align = Qt::AlignCenter},
        QRectF(-190, 84, 380, 26));
    txt->setText(QStringLiteral("City not found"));
    cityNotFound->setVisible(false);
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
    if (m.showCityADMob && !m.showEverADMob)
        dispatch(QStringLiteral("showAdMobEvent"));
    if (notFound) {
        const QString text = LangText::text(QStringLiteral("CityNotFound"));
        static_cast<platform::TextField*>(cityNotFound->child("txt"))
            ->setText(text.isEmpty() ? QStringLiteral("City not found") : text);
        cityNotFound->setVisible(true);
    }
}

void PopUpMeteo::chiudiPopUp() {
    if (!isOpen)
        return;
    isOpen = false;
    if (Model::instance().showCityADMob)
        dispatch(QStringLiteral("hideAdMobEvent"));
    animateTo(0.3, xClosed, 0);
    cityNotFound->setVisible(false);
}
