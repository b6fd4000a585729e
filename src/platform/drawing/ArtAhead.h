#pragma once

#include "platform/drawing/Art.h"
#include "platform/io/Clock.h"

#include <deque>
#include <memory>

namespace platform {

// Draws pictures into the art cache before they are first shown, while nothing moves on the
// screen: a band of rows at each tick, and no tick while a frame is wanted. A page whose first
// opening would draw large art copies it from the cache instead.
class ArtAhead {
public:
    explicit ArtAhead(Clock& clock, Art& art = Art::shared());

    static constexpr int tickMs = 20;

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
    std::deque<Wanted> wanted_;
    std::unique_ptr<Art::Ahead> current_;
};

} // namespace platform
