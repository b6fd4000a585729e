#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

namespace platform {

class Timer;

// One source of time for the whole app: the monotonic clock, the wall clock, timers and the
// per-frame tick. Everything that waits goes through it, so tests can run on virtual time.
class Clock {
public:
    virtual ~Clock();

    // Monotonic milliseconds since the clock was created.
    virtual qint64 now() const = 0;
    // Milliseconds since 1 January 1970 UTC.
    virtual qint64 epochMs() const = 0;
    QDateTime localTime() const;
    QDateTime utcTime() const;

    int framesPerSecond() const { return fps_; }
    double framePeriodMs() const { return 1000.0 / fps_; }

    // A subscription to the per-frame tick; unsubscribes when destroyed.
    class FrameSubscription {
    public:
        FrameSubscription() = default;
        FrameSubscription(FrameSubscription&&) noexcept;
        FrameSubscription& operator=(FrameSubscription&&) noexcept;
        ~FrameSubscription();
        void reset();
        bool active() const { return clock_ != nullptr; }

    private:
        friend class Clock;
        FrameSubscription(Clock* c, quint64 id) : clock_(c), id_(id) {}
        Clock* clock_ = nullptr;
        quint64 id_ = 0;
    };
    [[nodiscard]] FrameSubscription onFrame(std::function<void()> fn);
    // Whether anything is subscribed to the frame tick: frames are only produced while it is.
    bool framesWanted() const { return !frameHandlers_.empty(); }

    // Runs fn once, as soon as the current handler has returned (a zero-delay timer).
    void post(std::function<void()> fn);

    // Told at each frame the milliseconds since the frame before, or -1 for the first frame
    // after a rest (nothing subscribed in between). For measuring how late frames come; it
    // asks for no frames itself.
    void watchFrames(std::function<void(qint64 sinceLast)> fn) {
        frameWatch_ = std::move(fn);
        lastFrameAt_ = -1;
    }

protected:
    explicit Clock(int fps);

    // Runs the timers due at or before t, in due order (equal times in start order).
    void runTimersDue(qint64 t);
    // Calls every frame handler subscribed before this frame began.
    void runFrame();
    // Due time of the earliest timer, or -1 when none runs.
    qint64 nextDue() const;
    // Told whenever the earliest due time may have changed.
    virtual void scheduleChanged() {}
    // Told when the first frame handler subscribes and when the last one leaves.
    virtual void framesWantedChanged() {}

private:
    friend class Timer;
    struct Entry {
        Timer* timer;
        std::function<void()> posted;
    };
    using Queue = std::multimap<std::pair<qint64, quint64>, Entry>;
    Queue::iterator schedule(qint64 due, Entry e);
    void unschedule(Queue::iterator it);

    int fps_;
    quint64 seq_ = 0;
    Queue queue_;
    std::map<quint64, std::shared_ptr<std::function<void()>>> frameHandlers_;
    quint64 nextFrameId_ = 1;
    std::function<void(qint64)> frameWatch_;
    qint64 lastFrameAt_ = -1; // -1 at rest
};

// A timer in the manner of the app's pages: a delay, one shot or repeating, started, stopped
// and reset by its owner. Destroying it cancels it.
class Timer {
public:
    Timer(Clock& clock, int delayMs, bool repeat = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::function<void()> onTimeout;

    void start();
    void stop();
    // Stops and forgets how often it has fired.
    void reset();
    bool running() const { return running_; }
    int delay() const { return delayMs_; }
    void setDelay(int ms) { delayMs_ = ms; }
    bool repeating() const { return repeat_; }
    int currentCount() const { return count_; }

private:
    friend class Clock;
    void fire();

    Clock& clock_;
    int delayMs_;
    bool repeat_;
    bool running_ = false;
    int count_ = 0;
    std::map<std::pair<qint64, quint64>, Clock::Entry>::iterator slot_;
};

// Time that moves only when a test says so.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(int fps = 60, qint64 epochMs = 1'700'000'000'000);
    qint64 now() const override { return now_; }
    qint64 epochMs() const override { return epochBase_ + now_; }
    void setEpochMs(qint64 ms) { epochBase_ = ms - now_; }
    void setLocalTime(const QDateTime& t) { setEpochMs(t.toMSecsSinceEpoch()); }
    // Moves time forward, running every timer and frame that falls due on the way.
    void advance(qint64 ms);
    // Runs what is due now (posted work, zero-delay timers) without moving time.
    void flush() { advance(0); }

private:
    qint64 now_ = 0;
    qint64 epochBase_;
    qint64 frameIndex_ = 1;
};

} // namespace platform
