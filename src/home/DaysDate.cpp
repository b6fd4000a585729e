/*
 * Shows a weekday name over a date line, one header for each column of a page. setDataDD keeps the
 * keys and markup, places the header, shows it and draws; setLang draws again from what was kept.
 * draw sets the texts and requests a layout, and layOut then fits them to the width.
 */
#include "home/DaysDate.h"

#include "model/LangText.h"
#include "platform/controls/TextField.h"
#include "widgets/Palette.h"
#include "widgets/TextFit.h"

namespace {
// The texts are centred on the canvas that the page shows, which is 480 wide.
constexpr double centreX = 240, textWidth = 440;
} // namespace

DaysDate::DaysDate(platform::Clip* container, const QString& name)
    : platform::Clip(container, name) {
    platform::TextStyle style{.face = QStringLiteral("Calibri"),
                              .size = 26,
                              .bold = true,
                              .color = Palette::pageInk,
                              .align = Qt::AlignCenter};
    myWeekDate = new platform::TextField(this, QStringLiteral("myWeekDate"), style, {});
    myWeekDate->setPos(centreX, 16);
    style.size = 22;
    myDate = new platform::TextField(this, QStringLiteral("myDate"), style, {});
    myDate->setPos(centreX, 46);
    for (platform::TextField* f : {myWeekDate, myDate})
        f->setTouchTransparent();
    setVisible(false);
}

void DaysDate::setDataDD(const QString& weekdayKey, const QString& before, const QString& monthKey,
                         const QString& after, int column) {
    // Column 0 stands at x = 0 and column 2 at 2 * 560 = 1120.
    setPos(column * pageWidth, headerY);
    _weekDateString = weekdayKey;
    _dateString0 = before;
    _dateString1 = monthKey;
    _dateString2 = after;
    setVisible(true);
    draw();
}

// Both keys are unset until setDataDD has run, so an unused header has nothing to translate.
void DaysDate::setLang() {
    if (_weekDateString && _dateString1)
        draw();
}

// The stored texts are kept, so a later change of language still reaches a hidden header.
void DaysDate::hideThis() {
    setVisible(false);
}

void DaysDate::draw() {
    myWeekDate->setText(LangText::text(_weekDateString.value_or(QString())));
    // The month comes from the language pack: shown as text, never as markup.
    myDate->setHtmlText(_dateString0.value_or(QString()) +
                        LangText::text(_dateString1.value_or(QString())).toHtmlEscaped() +
                        _dateString2.value_or(QString()));
    // The fit depends on the new texts, so it is requested after both are set.
    layOutWhenSeen();
}

void DaysDate::layOut() {
    TextFit::fit(myWeekDate, textWidth, 34);
    TextFit::fit(myDate, textWidth, 36);
}
