#pragma once

#include <QGraphicsView>

class QInputEvent;
class QTouchEvent;

namespace platform {

class Stage;

// The window onto a stage: shows the design canvas and its margins scaled uniformly to fit,
// and turns mouse, touch and device keys into the stage's input in design units.
class StageView : public QGraphicsView {
    Q_OBJECT
public:
    // Fixed at the given size, as a desktop window or a test's screen is.
    StageView(Stage& stage, QSize devicePixels);

    // Takes whatever size the window is given from now on (a phone's compositor decides it)
    // and reports each new one through resized().
    void followWindowSize();

    // The part of the canvas shown, margins included, in design units.
    void setVisibleArea(const QRectF& designRect);
    // The part of the canvas that the scene itself covers with opaque art, in design units:
    // the view's own black fill is left out there.
    void setBackdropArea(const QRectF& designRect) { backdrop_ = designRect; }
    QImage screenshot();
    Stage& stage() const { return stage_; }

signals:
    void firstFramePainted();
    // The platform's own action for a Back key that the app did not consume.
    void backNotConsumed();
    // The window has a new size, in logical pixels; the visible area is fitted to it already.
    void resized(QSize size);

protected:
    void drawBackground(QPainter* p, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void wheelEvent(QWheelEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    // A touch screen's fingers: the first one down is the finger of the stage, the others are
    // let be until every finger has lifted.
    void touch(QTouchEvent* e);
    static bool fromTouchScreen(const QInputEvent* e);
    int finger_ = -1;
    Stage& stage_;
    QRectF area_;
    QRectF backdrop_;
    QRect part_; // the rectangle of the region being painted, when it has several
    bool painted_ = false;
};

} // namespace platform
