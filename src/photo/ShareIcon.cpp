/*
 * Draws the share icon from a frame number that the stage clock advances. play() rewinds and
 * subscribes, nextFrame() steps and counts passes, and paint() derives the whole picture from
 * frame_ alone.
 */
#include "photo/ShareIcon.h"

#include "platform/scene/Stage.h"

#include <QPainter>

#include <cmath>
#include <numbers>

ShareIcon::ShareIcon(platform::Clip* parent) : platform::Clip(parent, QStringLiteral("shareIcon")) {
    setFlag(ItemHasNoContents, false);
    setTouchTransparent();
}

void ShareIcon::play() {
    passes_ = 0;
    frame_ = 1;
    ticking_ = stage().clock().onFrame([this] { nextFrame(); });
    update();
}

void ShareIcon::nextFrame() {
    // Frames run from 1 to 60: 59 gives 60, and 60 gives 1.
    frame_ = frame_ % totalFrames + 1;
    if (frame_ == countedFrame)
        ++passes_;
    // The third pass is counted at frame 56, but the ticking goes on to frame 1, where no ring is
    // drawn.
    if (frame_ == 1 && passes_ >= passesToPlay)
        ticking_.reset();
    update();
}

void ShareIcon::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    p->setRenderHint(QPainter::Antialiasing);
    const double t = double(frame_ - 1) / totalFrames;
    // The ring spreads and fades over one pass.
    if (frame_ > 1) {
        QColor ring(0xEE, 0x5A, 0x3C);
        ring.setAlphaF(float(0.75 * (1 - t)));
        p->setPen(QPen(ring, 3));
        p->setBrush(Qt::NoBrush);
        const double r = 30 + 28 * t;
        p->drawEllipse(QPointF(0, 0), r, r);
    }
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0xEE, 0x5A, 0x3C));
    p->drawEllipse(QPointF(0, 0), 30, 30);
    const QPointF a(-10, 2), b(10, -10), c(10, 13);
    p->setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
    p->drawLine(a, b);
    p->drawLine(a, c);
    p->setPen(Qt::NoPen);
    // Each dot swells in turn, as the share travels along the links.
    const QPointF dots[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        // Each dot swells for a third of the loop. At frame 31, t is 0.5 and the phases are 1.5,
        // 0.5 and 2.5, so only the second dot grows, to radius 7.5.
        const double phase = std::fmod(t * 3 + 3 - i, 3.0);
        const double swell = phase < 1 ? std::sin(phase * std::numbers::pi) : 0;
        p->setBrush(Qt::white);
        p->drawEllipse(dots[i], 5.5 + 2 * swell, 5.5 + 2 * swell);
    }
}
