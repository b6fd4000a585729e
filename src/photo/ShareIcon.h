#pragma once

#include "platform/io/Clock.h"
#include "platform/scene/Clip.h"

// The animated share icon of the share-in-progress cover: three linked dots with a ring that
// spreads from them. Its frames loop; each pass through frame 56 is counted, and back on
// frame 1 after the third it rests there.
class ShareIcon : public platform::Clip {
    Q_OBJECT
public:
    explicit ShareIcon(platform::Clip* parent);

    static constexpr int totalFrames = 60, countedFrame = 56, passesToPlay = 3;

    int currentFrame() const { return frame_; }
    int passes() const { return passes_; }
    bool playing() const { return ticking_.active(); }
    void play();

    QRectF boundingRect() const override { return QRectF(-60, -60, 120, 120); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    void nextFrame();

    int frame_ = 1;
    int passes_ = 0;
    platform::Clock::FrameSubscription ticking_;
};
