#pragma once

#include "platform/scene/Clip.h"

#include <QBrush>
#include <QPen>
#include <QPixmap>

namespace platform {

// A plain filled shape: a backdrop strip, a marker, or (with no brush) an invisible button.
class Panel : public Clip {
    Q_OBJECT
public:
    Panel(Clip* parent, const QString& name, const QRectF& rect, const QBrush& brush = Qt::NoBrush,
          double radius = 0);

    void setRect(const QRectF& r);
    const QRectF& rect() const { return rect_; }
    void setRadius(double radius);
    double radius() const { return radius_; }
    void setBrush(const QBrush& b);
    const QBrush& brush() const { return brush_; }
    void setPen(const QPen& p);

    QRectF boundingRect() const override { return rect_.adjusted(-1, -1, 1, 1); }
    QRectF hitArea() const override;
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    static constexpr int band = 16; // device rows of a shape filled in one call
    // Rows of a plain fill of whole pixels in one call: one span each, under the hundred
    // spans from which the raster engine hands a fill to its pool.
    static constexpr int solidBand = 64;
    void drawShape(QPainter* p) const;
    void fill(QPainter* p) const;
    // Draws a rounded shape from a picture of it kept for this device transform, when that
    // gives the pixels the shape gives.
    bool drawKept(QPainter* p, const QTransform& t) const;
    static constexpr qint64 keptMostPixels = 512 * 512;
    QRectF rect_;
    QBrush brush_;
    QPen pen_ = Qt::NoPen;
    double radius_;
    // The shape at a device transform less its whole pixels of translation, and where the
    // picture's top left lies from those.
    mutable QPixmap kept_;
    mutable QTransform keptAt_;
    mutable bool keptSmooth_ = false;
    mutable QPoint keptOrigin_;
};

} // namespace platform
