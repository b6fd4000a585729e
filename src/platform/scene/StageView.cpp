#include "platform/scene/StageView.h"

#include "platform/scene/ClipAccessible.h"
#include "platform/scene/Stage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QRegion>
#include <QTouchEvent>

#include <QTimer>
#include <cmath>

namespace platform {

StageView::StageView(Stage& stage, QSize devicePixels)
    : QGraphicsView(&stage.scene()), stage_(stage) {
    ClipAccessible::install();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                   QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setOptimizationFlags(QGraphicsView::DontSavePainterState);
    setBackgroundBrush(Qt::black);
    // The view paints every pixel itself (the black brush, then the scene): no second fill of
    // the widget's own background under each repaint.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // Composed text (accents, other scripts) reaches the focused text input.
    setAttribute(Qt::WA_InputMethodEnabled);
    // A touch screen's own events, so that a second finger or a cancelled touch is known.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    resize(devicePixels);
    setFixedSize(devicePixels);
}

void StageView::followWindowSize() {
    setMinimumSize(1, 1);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void StageView::setVisibleArea(const QRectF& designRect) {
    area_ = designRect;
    setSceneRect(area_);
    fitInView(area_, Qt::KeepAspectRatio);
}

void StageView::drawBackground(QPainter* p, const QRectF& rect) {
    if (!part_.isNull()) {
        // Painting one rectangle of a larger region: clip to it, so that every picture is
        // copied under a plain rectangle (see paintEvent). The painter's state is not saved
        // around the background, so the clip holds for the items drawn after it.
        const QTransform t = p->worldTransform();
        p->resetTransform();
        p->setClipRect(part_);
        p->setWorldTransform(t);
    }
    // Filling the whole screen under a backdrop that covers it anyway costs a full pass over
    // every pixel: only what lies outside it is filled.
    const QRect inner(
        QPoint(int(std::ceil(backdrop_.left())), int(std::ceil(backdrop_.top()))),
        QPoint(int(std::floor(backdrop_.right())) - 1, int(std::floor(backdrop_.bottom())) - 1));
    const QRegion outside =
        QRegion(rect.toAlignedRect()) - QRegion(backdrop_.isEmpty() ? QRect() : inner);
    for (const QRect& part : outside)
        p->fillRect(part, backgroundBrush());
}

void StageView::resizeEvent(QResizeEvent* e) {
    QGraphicsView::resizeEvent(e);
    if (!area_.isEmpty())
        fitInView(area_, Qt::KeepAspectRatio);
    if (e->size() != e->oldSize())
        emit resized(e->size());
}

void StageView::paintEvent(QPaintEvent* e) {
    // Under a clip of several rectangles the raster engine draws even a plain copy of a
    // picture line by line, and hands every batch of lines to its thread pool; under one
    // rectangle it copies directly. A region is therefore painted one rectangle at a time.
    const QRegion region = e->region();
    if (region.rectCount() <= 1) {
        QGraphicsView::paintEvent(e);
    } else {
        for (const QRect& r : region) {
            part_ = r;
            QPaintEvent part(r);
            QGraphicsView::paintEvent(&part);
        }
        part_ = QRect();
    }
    if (!painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, &StageView::firstFramePainted);
    }
}

QImage StageView::screenshot() {
    // Through the viewport's own painting, so the picture is what the screen shows, from the
    // same item caches.
    return viewport()->grab().toImage();
}

bool StageView::fromTouchScreen(const QInputEvent* e) {
    const QInputDevice* device = e->device();
    return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

bool StageView::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (!fromTouchScreen(static_cast<QTouchEvent*>(e)))
            break; // a touch pad moves the pointer, which comes as the mouse
        touch(static_cast<QTouchEvent*>(e));
        return true;
    default:
        break;
    }
    return QGraphicsView::viewportEvent(e);
}

void StageView::touch(QTouchEvent* e) {
    e->accept();
    if (e->type() == QEvent::TouchCancel) {
        finger_ = -1;
        stage_.cancel();
        return;
    }
    if (e->type() == QEvent::TouchBegin && finger_ >= 0) {
        // The end of the last touch never came: it is over now, and undone.
        finger_ = -1;
        stage_.cancel();
    }
    for (const QEventPoint& point : e->points()) {
        const QPointF at = mapToScene(point.position().toPoint());
        if (finger_ < 0) {
            // Only a touch that starts with no finger down is a new press.
            if (e->type() == QEvent::TouchBegin && point.state() == QEventPoint::Pressed) {
                finger_ = point.id();
                stage_.setFocus(nullptr);
                stage_.press(at);
            }
            continue;
        }
        if (point.id() != finger_)
            continue;
        if (point.state() == QEventPoint::Released) {
            finger_ = -1;
            stage_.release(at);
        } else if (point.state() == QEventPoint::Updated) {
            stage_.move(at);
        }
    }
    if (e->type() == QEvent::TouchEnd && finger_ >= 0) {
        // The touch ended without the finger's own release: nothing of it was seen to end.
        finger_ = -1;
        stage_.cancel();
    }
}

void StageView::mousePressEvent(QMouseEvent* e) {
    // A touch screen's fingers are read from its touch events, not a second time as a mouse.
    if (e->button() != Qt::LeftButton || fromTouchScreen(e))
        return;
    // The finger takes over from the keyboard: the ring goes.
    stage_.setFocus(nullptr);
    stage_.press(mapToScene(e->position().toPoint()));
}

void StageView::mouseMoveEvent(QMouseEvent* e) {
    if (fromTouchScreen(e))
        return;
    stage_.move(mapToScene(e->position().toPoint()));
}

void StageView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && !fromTouchScreen(e))
        stage_.release(mapToScene(e->position().toPoint()));
}

void StageView::wheelEvent(QWheelEvent* e) {
    e->ignore();
} // the canvas never scrolls

bool StageView::focusNextPrevChild(bool) {
    return false; // Tab moves among the stage's controls, not the window's widgets
}

void StageView::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        stage_.moveFocus(e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier));
        return;
    }
    // Enter and Space act on the focused control; Space types when a text input has the keys.
    const bool activates = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
                           (e->key() == Qt::Key_Space && !stage_.textInput());
    if (activates && stage_.activateFocus())
        return;
    // Editing keys go to a focused text input; Enter, Escape and the device keys never do.
    if (stage_.textInput()) {
        if (e->key() == Qt::Key_Backspace) {
            stage_.deleteBackward();
            return;
        }
        if (e->matches(QKeySequence::Paste)) {
            stage_.typeText(QGuiApplication::clipboard()->text());
            return;
        }
        const QString typed = e->text();
        if (!typed.isEmpty() && typed.front().isPrint() &&
            !(e->modifiers() & Qt::ControlModifier)) {
            stage_.typeText(typed);
            return;
        }
    }
    Key key = Key::Other;
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        key = Key::Back;
        break;
    case Qt::Key_F1:
    case Qt::Key_Menu:
        key = Key::Menu;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = Key::Enter;
        break;
    default:
        break;
    }
    const bool consumed = stage_.keyDown(key);
    if (key == Key::Back && !consumed)
        emit backNotConsumed();
}

void StageView::inputMethodEvent(QInputMethodEvent* e) {
    // The committed text replaces what was being composed; the rest of the event (attributes,
    // replacing text before the caret) has no use in a one-line field that edits at its end.
    stage_.composeText(e->commitString(), e->preeditString());
    e->accept();
}

QVariant StageView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const TextInput* input = stage_.textInput();
    if (query == Qt::ImEnabled)
        return input != nullptr;
    if (!input)
        return QGraphicsView::inputMethodQuery(query);
    switch (query) {
    case Qt::ImHints:
        // One line of plain text: place names, which no dictionary predicts.
        return int(Qt::ImhNoPredictiveText);
    case Qt::ImEnterKeyType:
        return int(Qt::EnterKeyDone);
    case Qt::ImCursorRectangle:
        return QRectF(mapFromScene(input->caretRect()).boundingRect());
    case Qt::ImSurroundingText:
        return input->committedText();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return int(input->committedText().size());
    case Qt::ImCurrentSelection:
        return QString();
    case Qt::ImMaximumTextLength:
        return input->maximumLength();
    default:
        return QGraphicsView::inputMethodQuery(query);
    }
}

} // namespace platform
