/*
 * Drives the base Clock with two Qt timers: a single-shot one for the next due timer and a
 * repeating one for frames. The two change hooks re-arm or stop them.
 */
#include "platform/io/RealClock.h"

#include <algorithm>

namespace platform {

RealClock::RealClock(int fps, QObject* parent) : QObject(parent), Clock(fps) {
    elapsed_.start();
    timerWake_.setSingleShot(true);
    timerWake_.setTimerType(Qt::PreciseTimer);
    connect(&timerWake_, &QTimer::timeout, this, [this] { runTimersDue(now()); });
    frameTimer_.setTimerType(Qt::PreciseTimer);
    // A period of 16.67 ms becomes 17; an interval of 0 would fire on each pass of the event loop.
    frameTimer_.setInterval(std::max(1, qRound(framePeriodMs())));
    connect(&frameTimer_, &QTimer::timeout, this, [this] { runFrame(); });
}

void RealClock::framesWantedChanged() {
    if (!framesWanted())
        frameTimer_.stop();
    else if (!frameTimer_.isActive())
        frameTimer_.start();
}

qint64 RealClock::epochMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

void RealClock::scheduleChanged() {
    const qint64 due = nextDue();
    if (due < 0) {
        timerWake_.stop();
        return;
    }
    // An overdue timer gives 0, and the cap of one day keeps the cast within int.
    timerWake_.start(int(std::clamp<qint64>(due - now(), 0, 24LL * 3600 * 1000)));
}

} // namespace platform
