#pragma once

#include <QDateTime>

// A reading of the wall clock in the parts the clock face, its date indicators and the photo
// overlay show: the month from 0 (January), the weekday from 0 (Sunday).
struct TimeParts {
    int ora = 0, minuto = 0, secondo = 0, giorno = 0, mese = 0, giornoSett = 0;

    static TimeParts of(const QDateTime& t) {
        return {.ora = t.time().hour(),
                .minuto = t.time().minute(),
                .secondo = t.time().second(),
                .giorno = t.date().day(),
                .mese = t.date().month() - 1,
                .giornoSett = t.date().dayOfWeek() % 7};
    }
};
