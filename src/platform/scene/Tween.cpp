/*
 * Moves numeric properties from their current value to a target over time, driven by the clock's
 * frame ticks. start() reads the present value once, files the tween under its object and
 * property, and subscribes to frames if nothing was moving yet; step() then writes each eased
 * value and erases finished tweens. Handlers may start or stop tweens during a step, so the frame
 * subscription is let go only once the step has ended.
 */
#include "platform/scene/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

double easeValue(Ease ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::Strong:
        return 1.0 - std::pow(1.0 - t, 5);
    case Ease::Regular:
        return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::Elastic:
        return QEasingCurve(QEasingCurve::OutElastic).valueForProgress(t);
    }
    return t;
}

Tweener::Tweener(Clock& clock) : clock_(clock) {}

void Tweener::track(std::pair<const void*, int> key, std::shared_ptr<Running> r) {
    tweens_[key] = std::move(r);
    // The frame tick runs only while something moves.
    if (!frames_.active())
        frames_ = clock_.onFrame([this] { step(); });
}

void Tweener::untrack(Map::iterator it) {
    tweens_.erase(it);
    releaseFramesIfIdle();
}

void Tweener::releaseFramesIfIdle() {
    // Not from inside a step: the handler that is running would be dropped under itself.
    if (tweens_.empty() && !stepping_)
        frames_.reset();
}

void Tweener::start(const void* object, int property, Getter get, Setter set, Motion motion) {
    auto r = std::make_shared<Running>();
    r->from = get();
    r->to = motion.to;
    r->set = std::move(set);
    r->startMs = clock_.now();
    // A zero or negative duration becomes 0, which step() takes as finished: the target is set on
    // the next frame, not here.
    r->durationMs = std::max(0.0, motion.seconds * 1000.0);
    r->ease = motion.ease;
    r->onUpdate = std::move(motion.onUpdate);
    r->onComplete = std::move(motion.onComplete);
    r->generation = ++generation_;
    track({object, property}, std::move(r));
}

void Tweener::startFrom(const void* object, int property, Getter get, Setter set, double from,
                        Motion motion) {
    set(from);
    start(object, property, std::move(get), std::move(set), std::move(motion));
}

void Tweener::stop(const void* object, int property) {
    if (auto it = tweens_.find({object, property}); it != tweens_.end())
        untrack(it);
}

void Tweener::stopAll(const void* object) {
    // Keys sort by object first, then property, so an object's tweens lie side by side, beginning
    // at the smallest possible int.
    auto it = tweens_.lower_bound({object, std::numeric_limits<int>::min()});
    while (it != tweens_.end() && it->first.first == object)
        it = tweens_.erase(it);
    releaseFramesIfIdle();
}

bool Tweener::running(const void* object, int property) const {
    return tweens_.count({object, property}) != 0;
}

void Tweener::step() {
    // Work on a snapshot: handlers may start, replace or stop tweens while we step.
    std::vector<std::pair<std::pair<const void*, int>, std::shared_ptr<Running>>> snapshot(
        tweens_.begin(), tweens_.end());
    const qint64 now = clock_.now();
    stepping_ = true;
    for (auto& [key, r] : snapshot) {
        auto it = tweens_.find(key);
        if (it == tweens_.end() || it->second != r)
            continue; // replaced or stopped meanwhile
        const double t = r->durationMs <= 0 ? 1.0 : double(now - r->startMs) / r->durationMs;
        const bool done = t >= 1.0;
        // From 100 to 200 over 300 ms with Strong, 150 ms in: t is 0.5, eased 0.96875, value
        // 196.875. The last step writes the target itself, free of rounding.
        r->set(done ? r->to : r->from + (r->to - r->from) * easeValue(r->ease, t));
        // Erased before the handlers run, so a tween that onComplete starts on the same key is not
        // the one removed.
        if (done)
            untrack(it);
        if (r->onUpdate)
            r->onUpdate();
        if (done && r->onComplete)
            r->onComplete();
    }
    stepping_ = false;
    releaseFramesIfIdle();
}

} // namespace platform
