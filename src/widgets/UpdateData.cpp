/*
 * Builds a refresh indicator and keeps its arrow turning while updateNow holds. aggiorna runs one
 * turn, whose end calls riaggiorna to start the next or stop. stoppa only clears the flag, so the
 * turn under way is completed first.
 */
#include "widgets/UpdateData.h"

#include "model/LangText.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "widgets/Palette.h"
#include "widgets/TextFit.h"

namespace {
constexpr double centreX = 240, centreY = 38, labelWidth = 380, arrowGap = 26;
} // namespace

UpdateData::UpdateData(platform::Clip* container, const QString& name)
    : platform::Clip(container, name) {
    bgInit = new platform::Picture(this, QStringLiteral("bgInit"), QStringLiteral("bgInit"));
    refreshEL =
        new platform::Picture(this, QStringLiteral("refreshEL"), QStringLiteral("refreshEL"));
    updateTheData = new platform::TextField(
        this, QStringLiteral("updateTheData"),
        {.size = 18, .color = Palette::pageInk, .align = Qt::AlignCenter}, {});
    updateTheData->setText(QStringLiteral("Update the data"));
    layOutLater();
    // Moved up by its own height, so that it ends at the container's top edge.
    setY(-height);
}

// A new text has a new width, so the pair needs centring again.
void UpdateData::setLang(const QDomElement& node) {
    updateTheData->setText(LangText::text(node, QStringLiteral("UpdateTheData")));
    layOutLater();
}

void UpdateData::layOut() {
    TextFit::fit(updateTheData, labelWidth, 28);
    // The width after shrinking, so fit must have set the scale first.
    const double shown = updateTheData->textWidth() * updateTheData->scaleX();
    // The arrow leads the label; the pair is centred together.
    const double pair = arrowGap + shown;
    // With a shown width of 114 the pair is 140 wide and starts at 170: the arrow goes to 182 and
    // the label's centre to 253.
    refreshEL->setPos(centreX - pair / 2 + 12, centreY);
    updateTheData->setPos(centreX - pair / 2 + arrowGap + shown / 2, centreY);
}

void UpdateData::aggiorna() {
    updateNow = true;
    // Back to 0 first, since a tween to 360 from a finished turn would not move.
    refreshEL->setRotation(0);
    refreshEL->tween(Prop::Rotation, 360, turnSeconds, platform::Ease::Regular,
                     [this] { riaggiorna(); });
}

void UpdateData::stoppa() {
    updateNow = false;
}

void UpdateData::riaggiorna() {
    if (updateNow)
        aggiorna();
    else
        refreshEL->setRotation(0); // a whole turn: upright, as it started
}
