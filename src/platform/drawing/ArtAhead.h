#pragma once

#include "platform/drawing/Art.h"
#include "platform/io/Clock.h"

#include <deque>
#include <memory>

namespace platform {

// Draws pictures into the art cache before they are first shown, while nothing moves on the
// screen: a band of rows at each tick once no frame has been wanted for a while, so that a
// movement that stops for a moment and goes on is not held up. A page whose first opening
// would draw large art copies it from the cache instead.
class ArtAhead {
public:
    explicit ArtAhead(Clock& clock, Art& art = Art::shared());

    static constexpr int tickMs = 20;
    // How long nothing must have moved before a band is drawn.
    static constexpr int restMs = 300;

    void add(const QString& name, const QString& element, double scale);
    bool busy() const { return current_ || !wanted_.empty(); }

private:
    struct Wanted {
        QString name;
        QString element;
        double scale;
    };
    void tick();

    Clock& clock_;
    Art& art_;
    Timer timer_;
    int restingTicks_ = 0;
    std::deque<Wanted> wanted_;
    std::unique_ptr<Art::Ahead> current_;
};

} // namespace platform
