#pragma once

#include "platform/scene/Clip.h"

#include <QPixmap>

#include <optional>

namespace platform {

class Backdrop;

// A clip that shows an SVG picture (a whole file, or one element of it) at its own
// coordinates. Touchable where it is drawn.
class Picture : public Clip {
    Q_OBJECT
public:
    Picture(Clip* parent, const QString& name, const QString& art, const QString& element = {});

    const QString& art() const { return art_; }
    const QString& element() const { return element_; }
    void setElement(const QString& element);

    QRectF boundingRect() const override { return bounds(); }
    QRectF hitArea() const override;
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

    // Drawn upright and unstretched: the cached picture is copied on whole device pixels.
    static bool upright(const QTransform& t);
    // The scale a picture is rendered at under a device transform.
    static double deviceScale(const QTransform& t);
    // The scale a picture placed in `item` is rendered at on the stage's view as it is now;
    // 0 when no view shows the stage.
    static double deviceScaleIn(const QGraphicsItem& item);
    // Puts a picture at a device pixel, the painter's transform reset.
    static void drawUpright(QPainter* p, QPoint at, const QPixmap& pm);

private:
    friend class Backdrop;
    static constexpr int blendBand = 64; // device rows blended in one call
    void releaseDrawn();
    void drawTurned(QPainter* p, const QTransform& t, const QPixmap& pm);
    // Where the art sits, asked of it when first needed: measuring an element parses its
    // file, which a picture of a page that is not open does not need yet.
    const QRectF& bounds() const;

    Backdrop* composedInto_ = nullptr;
    QString art_;
    QString element_;
    mutable std::optional<QRectF> bounds_;
    // The picture last drawn and its device scale: the art cache is asked only when it changes.
    QPixmap drawn_;
    double drawnScale_ = 0;
    // The same with a transparent pixel around it, for drawing turned; let go with drawn_.
    QPixmap turned_;
};

// A picture with labelled frames: one SVG whose top-level groups are the frames, in order.
// Frames are numbered from 1, as the art's timelines are.
class FrameClip : public Picture {
    Q_OBJECT
public:
    FrameClip(Clip* parent, const QString& name, const QString& art);

    int totalFrames() const { return int(frames_.size()); }
    int currentFrame() const { return current_; }
    QString currentLabel() const;
    bool hasLabel(const QString& label) const { return frames_.contains(label); }
    void gotoAndStop(int frame);
    bool gotoAndStop(const QString& label);
    // Plays the frames in a loop, one per display frame, from the given frame.
    void gotoAndPlay(int frame);
    void stop();
    bool playing() const { return ticking_.active(); }

private:
    QStringList frames_;
    int current_ = 1;
    Clock::FrameSubscription ticking_;
};

} // namespace platform
