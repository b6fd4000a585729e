/*
 * Keeps timers, posted work and frame handlers, and runs them when a derived clock says the time
 * has come. Timer::start and post both put an entry in one queue ordered by due time; runTimersDue
 * takes entries off it and calls Timer::fire or the posted function. Frame handlers live in a
 * separate map that runFrame goes through. Two hooks tell the derived class when the next due time
 * or the need for frames may have changed. VirtualClock drives all this from advance, without real
 * time.
 */
#include "platform/io/Clock.h"

#include <algorithm>
#include <vector>

namespace platform {

// At least 1, because framePeriodMs and VirtualClock::advance divide by it.
Clock::Clock(int fps) : fps_(std::max(1, fps)) {}

// With running_ false, Timer::stop returns before it uses clock_, which the timer's own destructor
// relies on.
Clock::~Clock() {
    // Timers outliving their clock must not touch it any more.
    for (auto& [key, entry] : queue_)
        if (entry.timer)
            entry.timer->running_ = false;
}

QDateTime Clock::localTime() const {
    return QDateTime::fromMSecsSinceEpoch(epochMs());
}
QDateTime Clock::utcTime() const {
    return QDateTime::fromMSecsSinceEpoch(epochMs(), Qt::UTC);
}

Clock::FrameSubscription::FrameSubscription(FrameSubscription&& o) noexcept
    : clock_(o.clock_), id_(o.id_) {
    // The source is left without a clock, so its destructor unsubscribes nothing and the id keeps
    // a single owner.
    o.clock_ = nullptr;
}

Clock::FrameSubscription& Clock::FrameSubscription::operator=(FrameSubscription&& o) noexcept {
    if (this != &o) {
        reset();
        clock_ = o.clock_;
        id_ = o.id_;
        o.clock_ = nullptr;
    }
    return *this;
}

Clock::FrameSubscription::~FrameSubscription() {
    reset();
}

void Clock::FrameSubscription::reset() {
    if (!clock_)
        return;
    auto it = clock_->frameHandlers_.find(id_);
    if (it != clock_->frameHandlers_.end()) {
        *it->second = nullptr; // a frame in progress skips it
        clock_->frameHandlers_.erase(it);
        if (clock_->frameHandlers_.empty()) {
            // Back to -1, so that the rest until the next subscription is not reported as one long
            // frame.
            clock_->lastFrameAt_ = -1;
            clock_->framesWantedChanged();
        }
    }
    clock_ = nullptr;
}

Clock::FrameSubscription Clock::onFrame(std::function<void()> fn) {
    const quint64 id = nextFrameId_++;
    const bool first = frameHandlers_.empty();
    // Stored before the hook is called, so framesWanted() is already true there. Ids only grow, so
    // the map keeps handlers in order of subscription.
    frameHandlers_.emplace(id, std::make_shared<std::function<void()>>(std::move(fn)));
    if (first)
        framesWantedChanged();
    return FrameSubscription(this, id);
}

void Clock::runFrame() {
    if (frameWatch_ && framesWanted()) { // a frame with nothing moving is no frame of a movement
        const qint64 t = now();
        // Frames at 100 and 117 ms report -1 and then 17.
        frameWatch_(lastFrameAt_ < 0 ? -1 : t - lastFrameAt_);
        lastFrameAt_ = t;
    }
    // Handlers added during this frame wait for the next one; removed ones are skipped.
    std::vector<std::shared_ptr<std::function<void()>>> handlers;
    handlers.reserve(frameHandlers_.size());
    for (auto& [id, fn] : frameHandlers_)
        handlers.push_back(fn);
    for (auto& fn : handlers)
        if (*fn)
            (*fn)();
}

void Clock::post(std::function<void()> fn) {
    schedule(now(), Entry{nullptr, std::move(fn)});
}

Clock::Queue::iterator Clock::schedule(qint64 due, Entry e) {
    // The sequence number breaks ties: entries due at 50 with keys (50, 3) and (50, 4) run in that
    // order. Multimap iterators stay valid while other entries come and go, so a Timer can keep
    // its slot_.
    auto it = queue_.emplace(std::make_pair(due, seq_++), std::move(e));
    if (it == queue_.begin())
        scheduleChanged();
    return it;
}

void Clock::unschedule(Queue::iterator it) {
    // Must be asked before the erase, which invalidates the iterator.
    const bool first = it == queue_.begin();
    queue_.erase(it);
    if (first)
        scheduleChanged();
}

qint64 Clock::nextDue() const {
    return queue_.empty() ? -1 : queue_.begin()->first.first;
}

void Clock::runTimersDue(qint64 t) {
    while (!queue_.empty() && queue_.begin()->first.first <= t) {
        // The first entry is looked up anew each round and removed before its handler runs, so
        // handlers may start and stop timers. Whatever they add that is due by t still runs in
        // this call.
        auto it = queue_.begin();
        Entry e = std::move(it->second);
        queue_.erase(it);
        if (e.timer)
            e.timer->fire();
        else if (e.posted)
            e.posted();
    }
    scheduleChanged();
}

Timer::Timer(Clock& clock, int delayMs, bool repeat)
    : clock_(clock), delayMs_(delayMs), repeat_(repeat) {}

Timer::~Timer() {
    stop();
}

void Timer::start() {
    // Starting a running timer leaves its due time alone; a second entry would overwrite slot_ and
    // the first could no longer be unscheduled.
    if (running_)
        return;
    running_ = true;
    slot_ = clock_.schedule(clock_.now() + std::max(0, delayMs_), Clock::Entry{this, {}});
}

void Timer::stop() {
    if (!running_)
        return;
    running_ = false;
    clock_.unschedule(slot_);
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::fire() {
    // The slot has been taken off the queue by the clock already. A repeating timer is
    // re-armed before its handler runs, so the handler may stop it.
    ++count_;
    // At least 1 ms, or a repeating timer with delay 0 would be due again at once and keep
    // runTimersDue looping while virtual time stands still.
    if (repeat_)
        slot_ = clock_.schedule(clock_.now() + std::max(1, delayMs_), Clock::Entry{this, {}});
    else
        running_ = false;
    // A one-shot timer no longer counts as running here, so its handler may start it again.
    if (onTimeout)
        onTimeout();
}

VirtualClock::VirtualClock(int fps, qint64 epochMs) : Clock(fps), epochBase_(epochMs) {}

void VirtualClock::advance(qint64 ms) {
    const qint64 end = now_ + std::max<qint64>(0, ms);
    for (;;) {
        // Worked out from the index, so rounding does not add up: at 60 frames a second they fall
        // at 16, 33 and 50 ms.
        const qint64 frameAt = frameIndex_ * 1000 / framesPerSecond();
        const qint64 timerAt = nextDue();
        // Whichever comes first runs next; a timer due in the same millisecond as a frame goes
        // before it.
        if (timerAt >= 0 && timerAt <= end && timerAt <= frameAt) {
            now_ = std::max(now_, timerAt);
            runTimersDue(now_);
        } else if (frameAt <= end) {
            now_ = frameAt;
            ++frameIndex_;
            runFrame();
        } else {
            break;
        }
    }
    now_ = end;
}

} // namespace platform
