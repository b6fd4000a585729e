#pragma once

#include "platform/scene/Clip.h"

#include <optional>

namespace platform {
class TextField;
}

// The header of one day on the daily forecast page: the weekday's name over the date line.
// It is created hidden inside the container of the page's columns.
class DaysDate : public platform::Clip {
    Q_OBJECT
public:
    explicit DaysDate(platform::Clip* container, const QString& name = QStringLiteral("daysDate"));

    platform::TextField* myWeekDate;
    platform::TextField* myDate;

    // The date line is `before`, the month's name and `after`; `before` and `after` are the
    // page's own markup (the day number and the year). Column c is one page width per step.
    void setDataDD(const QString& weekdayKey, const QString& before, const QString& monthKey,
                   const QString& after, int column);
    void setLang();
    void hideThis();

    static constexpr double pageWidth = 560;
    static constexpr double headerY = 129;

protected:
    // The texts fitted to the page's width, once the header is seen.
    void layOut() override;

private:
    void draw();

    std::optional<QString> _weekDateString, _dateString0, _dateString1, _dateString2;
};
