#include "location/PopUpMessage.h"

#include "platform/Panel.h"
#include "platform/TextField.h"

PopUpMessage::PopUpMessage(platform::Clip* parent)
    : platform::Clip(parent, QStringLiteral("popUpMessage")) {
    setPos(240, 244);
    auto* card = new platform::Panel(this, QStringLiteral("card"), QRectF(-170, -46, 340, 92),
                                     QColor(22, 27, 48, 240), 18);
    card->setPen(QPen(QColor(255, 255, 255, 46), 1));
    message = new platform::TextField(
        this, QStringLiteral("message"),
        {.size = 18, .color = QColor(236, 240, 250), .align = Qt::AlignCenter, .wrap = true},
        QRectF(-150, -36, 300, 72));
    setScaleXY(0.3);
    setAlpha(0);
    setVisible(false);
}

void PopUpMessage::animateTo(double scale, double alpha) {
    tween(Prop::ScaleX, scale, 0.3, platform::Ease::Strong);
    tween(Prop::ScaleY, scale, 0.3, platform::Ease::Strong);
    tween(Prop::Alpha, alpha, 0.3, platform::Ease::Strong, {},
          [this] { setVisible(this->alpha() > 0); });
}

void PopUpMessage::apriPopUp() {
    if (active)
        return;
    active = true;
    setVisible(true);
    animateTo(1, 1);
}

void PopUpMessage::chiudiPopUp() {
    if (!active)
        return;
    active = false;
    animateTo(0.3, 0);
}

void PopUpMessage::writeMessage(const QString& markup) {
    message->setHtmlText(markup);
}
