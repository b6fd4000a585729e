#pragma once

#include "platform/scene/Clip.h"

#include <optional>

namespace platform {
class TextField;
}

// The date window: day of the month over the month's name.
class DayMC : public platform::Clip {
    Q_OBJECT
public:
    explicit DayMC(platform::Clip* parent, const QString& name = QStringLiteral("dayTool"));

    platform::TextField* giornoLbl;
    platform::TextField* meseLbl;

    // Redraws only when the day of the month changes, so it may be called on every tick. The
    // month index is carried for the caller's convenience and not used.
    void updateDay(int day, int monthIndex, const QString& monthKey);
    void setLang();

    int giorno() const { return _giorno; }
    const std::optional<QString>& monthKey() const { return _maseArr; }

signals:
    // At every update, whether it redraws or not: what feeds the window can be counted.
    void updated();

private:
    void drawMonth();

    int _giorno = 0;
    std::optional<QString> _maseArr;
};
