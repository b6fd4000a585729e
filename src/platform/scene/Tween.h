#pragma once

#include "platform/io/Clock.h"

#include <QEasingCurve>

#include <functional>
#include <map>
#include <memory>

namespace platform {

enum class Ease {
    Linear,
    Strong,  // quintic ease-out: 1 - (1 - t)^5
    Regular, // quadratic ease-out
    Elastic,
};
double easeValue(Ease ease, double t);

// Steps every running property tween once per frame. A tween is keyed by (object, property):
// starting another one on the same key replaces it, and the new one starts from the value the
// property has now, so a running slide is redirected without a jump.
class Tweener {
public:
    explicit Tweener(Clock& clock);
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;

    struct Motion {
        double to = 0;
        double seconds = 0;
        Ease ease = Ease::Linear;
        std::function<void()> onUpdate = {};   // after each step
        std::function<void()> onComplete = {}; // once the end value is set
    };
    void start(const void* object, int property, Getter get, Setter set, Motion motion);
    // Like start, but the property first jumps to `from`.
    void startFrom(const void* object, int property, Getter get, Setter set, double from,
                   Motion motion);
    // Halts a tween where it stands; no completion is reported.
    void stop(const void* object, int property);
    void stopAll(const void* object);
    bool running(const void* object, int property) const;
    std::size_t count() const { return tweens_.size(); }

private:
    struct Running {
        Setter set;
        double from, to;
        qint64 startMs;
        double durationMs;
        Ease ease;
        std::function<void()> onUpdate, onComplete;
        quint64 generation;
    };
    using Map = std::map<std::pair<const void*, int>, std::shared_ptr<Running>>;
    void track(std::pair<const void*, int> key, std::shared_ptr<Running> r);
    void untrack(Map::iterator it);
    void releaseFramesIfIdle();
    void step();

    Clock& clock_;
    Clock::FrameSubscription frames_; // held only while a tween runs
    Map tweens_;
    bool stepping_ = false;
    quint64 generation_ = 0;
};

} // namespace platform
