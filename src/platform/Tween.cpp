/*
 * Moves numeric properties over time, with one tween for each pair of object and property. start
 * stores the tween in tweens_, and step, called by the clock on a frame, works out the value from
 * the elapsed time, hands it to the setter and then runs the handlers. A late frame therefore
 * jumps ahead instead of stretching the motion.
 */
#include "platform/Tween.h"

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
        // Fast at first, then slow: halfway through the time this is at 0.96875, Regular at 0.75.
        return 1.0 - std::pow(1.0 - t, 5);
    case Ease::Regular:
        return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::Elastic:
        return QEasingCurve(QEasingCurve::OutElastic).valueForProgress(t);
    }
    return t;
}

Tweener::Tweener(Clock& clock) : clock_(clock), frames_(clock.onFrame([this] { step(); })) {}

void Tweener::start(const void* object, int property, Getter get, Setter set, Motion motion) {
    auto r = std::make_shared<Running>();
    // The motion starts from the getter's value now, so a tween that replaces a running one goes
    // on from there; the replaced one's onComplete isn't run.
    r->from = get();
    r->to = motion.to;
    r->set = std::move(set);
    r->startMs = clock_.now();
    r->durationMs = std::max(0.0, motion.seconds * 1000.0);
    r->ease = motion.ease;
    r->onUpdate = std::move(motion.onUpdate);
    r->onComplete = std::move(motion.onComplete);
    r->generation = ++generation_;
    tweens_[{object, property}] = std::move(r);
}

void Tweener::startFrom(const void* object, int property, Getter get, Setter set, double from,
                        Motion motion) {
    set(from);
    start(object, property, std::move(get), std::move(set), std::move(motion));
}

void Tweener::stop(const void* object, int property) {
    tweens_.erase({object, property});
}

void Tweener::stopAll(const void* object) {
    // Keys sort by object first, so the smallest int finds the object's first tween and the rest
    // follow it.
    auto it = tweens_.lower_bound({object, std::numeric_limits<int>::min()});
    while (it != tweens_.end() && it->first.first == object)
        it = tweens_.erase(it);
}

bool Tweener::running(const void* object, int property) const {
    return tweens_.count({object, property}) != 0;
}

void Tweener::step() {
    // Work on a snapshot: handlers may start, replace or stop tweens while we step.
    std::vector<std::pair<std::pair<const void*, int>, std::shared_ptr<Running>>> snapshot(
        tweens_.begin(), tweens_.end());
    const qint64 now = clock_.now();
    for (auto& [key, r] : snapshot) {
        auto it = tweens_.find(key);
        if (it == tweens_.end() || it->second != r)
            continue; // replaced or stopped meanwhile
        const double t = r->durationMs <= 0 ? 1.0 : double(now - r->startMs) / r->durationMs;
        const bool done = t >= 1.0;
        r->set(done ? r->to : r->from + (r->to - r->from) * easeValue(r->ease, t));
        // Removed before the handlers run, so a handler can start a new tween of the same property
        // and keep it.
        if (done)
            tweens_.erase(it);
        if (r->onUpdate)
            r->onUpdate();
        if (done && r->onComplete)
            r->onComplete();
    }
}

} // namespace platform
