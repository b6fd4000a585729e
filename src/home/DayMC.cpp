/*
 * Shows a day number over a month name on a picture. updateDay is the way in for new dates: it
 * compares the day with the last one, and on a change stores the month key and rewrites both
 * lines. setLang translates the stored key again.
 */
#include "home/DayMC.h"

#include "model/LangText.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "widgets/Palette.h"
#include "widgets/TextFit.h"

namespace {
constexpr double textWidth = 76;
} // namespace

DayMC::DayMC(platform::Clip* parent, const QString& name) : platform::Clip(parent, name) {
    new platform::Picture(this, QStringLiteral("dayMC"), QStringLiteral("dayMC"));
    platform::TextStyle style{.face = QStringLiteral("FreeSerif"),
                              .size = 11,
                              .bold = true,
                              .color = Palette::dialInk,
                              .align = Qt::AlignCenter};
    giornoLbl = new platform::TextField(this, QStringLiteral("giornoLbl"), style, {});
    giornoLbl->setPos(0, -8);
    style.bold = false;
    meseLbl = new platform::TextField(this, QStringLiteral("meseLbl"), style, {});
    meseLbl->setPos(0, 9);
    TextFit::fit(giornoLbl, textWidth, 16);
    TextFit::fit(meseLbl, textWidth, 16);
}

void DayMC::updateDay(int day, int, const QString& monthKey) {
    // _giorno starts at 0, which is no day of the month, so the first real date is drawn.
    if (day != _giorno) {
        _maseArr = monthKey;
        drawMonth();
        giornoLbl->setText(QString::number(day));
        TextFit::fit(giornoLbl, textWidth, 16);
    }
    _giorno = day;
    emit updated();
}

// Until updateDay has stored a key there is no month to translate, and the call does nothing.
void DayMC::setLang() {
    if (_maseArr)
        drawMonth();
}

void DayMC::drawMonth() {
    meseLbl->setText(LangText::text(*_maseArr));
    TextFit::fit(meseLbl, textWidth, 16);
}
