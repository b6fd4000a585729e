/*
 * Draws one row with a mark and a label and reports a tap on it as an event. The tap does not move
 * the mark: that changes only through checkThis, so the owner has to call it on the buttons after
 * a choice.
 */
#include "lang/LanguageRadioBtn.h"

#include "platform/controls/PageParts.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"

#include <cmath>

LanguageRadioBtn::LanguageRadioBtn(platform::Clip* parent, const QString& value,
                                   const QString& label)
    : platform::Clip(parent, QStringLiteral("lang_") + value), val(value) {
    // The name and state are read from the children when asked for, so they follow later changes,
    // but must not be asked for before the constructor has made both.
    setAccessible({.role = QAccessible::RadioButton,
                   .name = [this] { return languageLabel->text(); },
                   .checked = [this] { return radioBtn->currentLabel() == QLatin1String("on"); },
                   .leaf = true});
    // The row is 52 of the 60 high, leaving a gap of 8 before the next; mark and label centre on
    // 26.
    platform::PageParts::row(this, QStringLiteral("row"), QRectF(0, 0, width, height - 8));
    radioBtn = new platform::FrameClip(this, QStringLiteral("radioBtn"), QStringLiteral("radio"));
    radioBtn->setPos(34, (height - 8) / 2);
    radioBtn->setTouchTransparent();
    languageLabel = new platform::TextField(
        this, QStringLiteral("languageLabel"),
        {.size = 18, .color = platform::PageParts::ink, .align = Qt::AlignLeft | Qt::AlignVCenter},
        QRectF(64, (height - 8) / 2 - 16, width - 80, 32));
    languageLabel->setText(label);
    languageLabel->setTouchTransparent();
    langBtn = new platform::Clip(this, QStringLiteral("langBtn"));
    langBtn->setHitArea(QRectF(0, 0, width, height - 8));
    // A tap stays strictly within the tolerance of its press.
    langBtn->setTapTolerance(std::nextafter(tapTolerance, 0.0));
    langBtn->on(QStringLiteral("click"), {this, "click"},
                [this](platform::Event&) { dispatch(QStringLiteral("clickRadioLangBtnEvent")); });
}

void LanguageRadioBtn::checkThis(const QString& code) {
    radioBtn->gotoAndStop(code == val ? QStringLiteral("on") : QStringLiteral("off"));
}
