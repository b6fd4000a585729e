#pragma once

#include "platform/scene/Clip.h"

#include <array>

namespace platform {
class Picture;
}

// A spinner of four rings turning at their own speeds, in alternate directions.
class Loading : public platform::Clip {
    Q_OBJECT
public:
    explicit Loading(platform::Clip* parent, const QString& name = QStringLiteral("loading"));

    platform::Picture *c0, *c1, *c2, *c3;

    void startTween();
    void stopTween();
    bool spinning() const { return spinning_; }

    struct Turn {
        double degrees;
        double seconds;
    };
    static constexpr std::array<Turn, 4> turns{{{360, 2.8}, {-360, 4}, {360, 5.8}, {-360, 9}}};

private:
    std::array<platform::Picture*, 4> rings() const { return {c0, c1, c2, c3}; }
    // One turn of ring i from 0; its end starts the next while the spinner runs.
    void retweena(int i);

    bool spinning_ = false;
};
