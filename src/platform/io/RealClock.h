#pragma once

#include "platform/io/Clock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace platform {

// The clock of a running app: Qt timers wake it for the next due timer and, while anything
// is subscribed to frames, for every frame. At rest the app sleeps until its next timer.
class RealClock : public QObject, public Clock {
    Q_OBJECT
public:
    explicit RealClock(int fps, QObject* parent = nullptr);
    qint64 now() const override { return elapsed_.elapsed(); }
    qint64 epochMs() const override;

protected:
    void scheduleChanged() override;
    void framesWantedChanged() override;

private:
    QElapsedTimer elapsed_;
    QTimer timerWake_;
    QTimer frameTimer_;
};

} // namespace platform
