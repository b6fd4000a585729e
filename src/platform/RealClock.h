#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace platform {

// The clock of a running app: Qt timers wake it for the next due timer and for every frame.
class RealClock : public QObject, public Clock {
    Q_OBJECT
public:
    explicit RealClock(int fps, QObject* parent = nullptr);
    qint64 now() const override { return elapsed_.elapsed(); }
    qint64 epochMs() const override;

protected:
    void scheduleChanged() override;

private:
    QElapsedTimer elapsed_;
    QTimer timerWake_;
    QTimer frameTimer_;
};

} // namespace platform
