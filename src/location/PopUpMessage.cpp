/*
 * Shows a short message on a card with a back button, fading and growing in and out. The
 * constructor leaves it in the closed state, apriPopUp and chiudiPopUp switch between the two
 * states through animateTo, and active guards both against repeated calls. The text is set
 * separately by writeMessage, whether the card is open or not.
 */
#include "location/PopUpMessage.h"

#include "model/LangText.h"
#include "platform/controls/PageParts.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"

PopUpMessage::PopUpMessage(platform::Clip* parent)
    : platform::Clip(parent, QStringLiteral("popUpMessage")) {
    setPos(240, 244);
    // Down over the clock face's camera button, which would show half beneath it, and opaque:
    // the hands turning under a message are not to be seen through it.
    auto* card = static_cast<platform::Panel*>(
        platform::PageParts::card(this, QRectF(-190, -54, 380, cardHeight), 24));
    QLinearGradient glass(0, -54, 0, cardHeight - 54);
    glass.setColorAt(0, QColor(44, 53, 88));
    glass.setColorAt(1, QColor(17, 21, 39));
    card->setBrush(glass);
    // The card runs from -54 to 67, so its middle is 121 / 2 - 54 = 6.5; text and button are
    // centred on that line, not on the origin.
    const double middle = cardHeight / 2 - 54;
    message = new platform::TextField(
        this, QStringLiteral("message"),
        {.size = 18, .color = platform::PageParts::ink, .align = Qt::AlignCenter, .wrap = true},
        QRectF(-124, middle - 40, 296, 80));
    message->setTouchTransparent();
    backBtn = new platform::Clip(this, QStringLiteral("backBtn"));
    backBtn->setPos(-152, middle);
    new platform::Picture(backBtn, QStringLiteral("icon"), QStringLiteral("chooserControls"),
                          QStringLiteral("back"));
    backBtn->setHitArea(QRectF(-30, -30, 60, 60));
    backBtn->setMouseChildren(false);
    backBtn->setAccessible({.role = QAccessible::Button, .name = LangText::named("Back", "Back")});
    backBtn->on(QStringLiteral("click"), {this, "back"}, [this](platform::Event&) {
        chiudiPopUp();
        // Sent only for a tap on the button; a chiudiPopUp called from elsewhere closes the card
        // without it.
        dispatch(QStringLiteral("closeGpsConnectEvent"));
    });
    // The same scale and alpha that chiudiPopUp animates to, so the first opening looks like later
    // ones.
    setScaleXY(0.3);
    setAlpha(0);
    setVisible(false);
}

void PopUpMessage::animateTo(double scale, double alpha) {
    tween(Prop::ScaleX, scale, 0.3, platform::Ease::Strong);
    tween(Prop::ScaleY, scale, 0.3, platform::Ease::Strong);
    // The callback tests the alpha actually reached, not the target.
    tween(Prop::Alpha, alpha, 0.3, platform::Ease::Strong, {},
          [this] { setVisible(this->alpha() > 0); });
}

void PopUpMessage::apriPopUp() {
    if (active)
        return;
    active = true;
    setMouseChildren(true);
    setVisible(true);
    animateTo(1, 1);
}

void PopUpMessage::chiudiPopUp() {
    if (!active)
        return;
    active = false;
    setMouseChildren(false); // its back button takes nothing while it fades
    animateTo(0.3, 0);
}

// The text is read as HTML, so a literal & or < must arrive escaped.
void PopUpMessage::writeMessage(const QString& markup) {
    message->setHtmlText(markup);
}
