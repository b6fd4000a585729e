/*
 * Places seven weekday names on a ring and turns a hand to one of them. The weekday index, 0 for
 * Sunday, ties the parts together: it selects the language key, the field and the angle. updateDay
 * moves the hand alone, and setLang rewrites the names alone.
 */
#include "home/DaySett.h"

#include "model/LangText.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "widgets/Palette.h"
#include "widgets/TextFit.h"

#include <cmath>
#include <numbers>

namespace {
// The keys are looked up in the language data and the names identify the fields. Both lists must
// keep the order that angleOf assumes.
const char* const keys[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const names[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
// Neighbouring labels stand about 25 units apart on the ring, and clear of its ticks.
constexpr double labelWidth = 20, labelHeight = 14;
} // namespace

DaySett::DaySett(platform::Clip* parent, const QString& name) : platform::Clip(parent, name) {
    new platform::Picture(this, QStringLiteral("daySett"), QStringLiteral("daySett"));
    // The hand lies under the names, so the one it points at stays legible.
    lancetta = new platform::Picture(this, QStringLiteral("lancetta"), QStringLiteral("lancetta"));
    const platform::TextStyle style{.face = QStringLiteral("FreeSerif"),
                                    .size = 11,
                                    .color = Palette::dialInk,
                                    .align = Qt::AlignCenter};
    std::array<platform::TextField*, 7> made{};
    for (int k = 0; k < 7; ++k) {
        made[k] = new platform::TextField(this, QString::fromLatin1(names[k]), style, {});
        const double a = angleOf(k) * std::numbers::pi / 180.0;
        // The angle runs clockwise from the top and y grows downwards, hence the minus. Monday, at
        // about 51.4 degrees, lands near (22.7, -18.1).
        made[k]->setPos(std::sin(a) * labelRadius, -std::cos(a) * labelRadius);
        made[k]->setText(QString::fromLatin1(keys[k]));
    }
    TextFit::fitTogether(made, labelWidth, labelHeight);
    sun = made[0], mon = made[1], tue = made[2], wed = made[3];
    thu = made[4], fri = made[5], sat = made[6];
}

void DaySett::updateDay(int weekday) {
    // An index outside the week leaves before the signal too, so it is not counted as an update.
    if (weekday < 0 || weekday > 6)
        return;
    lancetta->setRotation(angleOf(weekday));
    emit updated();
}

void DaySett::setLang(const QDomElement& node) {
    const auto fields = labels();
    for (int k = 0; k < 7; ++k)
        fields[k]->setText(LangText::text(node, QString::fromLatin1(keys[k])));
    TextFit::fitTogether(fields, labelWidth, labelHeight);
}
