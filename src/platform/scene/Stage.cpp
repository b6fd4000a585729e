#include "platform/scene/Stage.h"

#include "platform/scene/AccessibleTree.h"
#include "platform/scene/SceneBounds.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>

#include <QLineF>

#include <algorithm>
#include <utility>

namespace platform {

Stage::Stage(Clock& clock) : clock_(clock), tweener_(clock) {
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex); // most items move or fade
    // A rectangle of its own: without one the scene grows it from the bounds of every clip,
    // shown or not, which would measure pages that are not open. The views show their part.
    scene_.setSceneRect(-1e5, -1e5, 2e5, 2e5);
}

Stage::~Stage() {
    // Clips may still be in the scene; let them go before the tweens and listeners they use.
    scene_.clear();
}

void Stage::setRoot(Clip* root) {
    root_ = root;
    scene_.addItem(root);
}

void Stage::forget(Clip* clip) {
    if (pressed_ == clip)
        pressed_ = nullptr;
    if (drag_.clip == clip)
        drag_ = {};
    if (root_ == clip)
        root_ = nullptr;
    if (focus_ == clip)
        setFocus(nullptr);
    if (focusRing_ == clip)
        focusRing_ = nullptr;
}

void Stage::dropLayout(Clip* clip) {
    std::erase(pendingLayouts_, clip);
}

void Stage::settleLayouts() {
    // A layout may put off another: settle until none is left.
    while (!pendingLayouts_.empty())
        pendingLayouts_.front()->settle();
}

namespace {
// The focus ring: a rounded outline in the accent colour around the focused control.
class FocusRing : public Clip {
public:
    explicit FocusRing(Clip* root) : Clip(root, QStringLiteral("focusRing")) {
        setFlag(ItemHasNoContents, false);
        setZValue(1e6);
        setTouchTransparent();
    }
    void around(const QRectF& r) {
        prepareGeometryChange();
        rect_ = r.adjusted(-4, -4, 4, 4);
    }
    QRectF boundingRect() const override { return rect_.adjusted(-3, -3, 3, 3); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setRenderHint(QPainter::Antialiasing);
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(QColor(255, 255, 255, 150), 5));
        p->drawRoundedRect(rect_, 10, 10);
        p->setPen(QPen(QColor(0xEE, 0x5A, 0x3C), 3));
        p->drawRoundedRect(rect_, 10, 10);
    }

private:
    QRectF rect_;
};
} // namespace

void Stage::setFocus(Clip* clip) {
    focus_ = clip;
    if (!clip) {
        if (focusRing_)
            focusRing_->setVisible(false);
        return;
    }
    // A row scrolled out of its list's window comes into view.
    for (Clip* p = clip->parentClip(); p; p = p->parentClip())
        if (p->scrolls()) {
            p->scrollToShow(*clip);
            break;
        }
    if (!focusRing_ && root_)
        focusRing_ = new FocusRing(root_);
    if (focusRing_) {
        static_cast<FocusRing*>(focusRing_)
            ->around(root_->mapFromScene(sceneBounds(*clip)).boundingRect());
        focusRing_->setVisible(true);
    }
    if (QAccessible::isActive()) {
        QAccessibleEvent e(clip, QAccessible::Focus);
        QAccessible::updateAccessibility(&e);
    }
}

void Stage::moveFocus(bool backwards) {
    if (!root_)
        return;
    const std::vector<Clip*> controls = AccessibleTree::focusable(*root_);
    if (controls.empty()) {
        setFocus(nullptr);
        return;
    }
    const auto at = std::find(controls.begin(), controls.end(), focus_);
    const int n = int(controls.size());
    int i = at == controls.end() ? (backwards ? n - 1 : 0) : int(at - controls.begin());
    if (at != controls.end())
        i = (i + (backwards ? n - 1 : 1)) % n;
    setFocus(controls[std::size_t(i)]);
}

bool Stage::activateFocus() {
    // A control that has gone from the screen since it was focused takes nothing.
    if (!focus_ || !AccessibleTree::exposed(*focus_)) {
        setFocus(nullptr);
        return false;
    }
    AccessibleTree::activate(*focus_);
    // What it opened may have covered it: the ring follows what can be reached.
    if (focus_ && !AccessibleTree::exposed(*focus_))
        setFocus(nullptr);
    else if (focus_)
        setFocus(focus_);
    return true;
}

void Stage::press(QPointF p) {
    pointer_ = pressedAt_ = p;
    travel_ = 0;
    touching_ = true;
    claimed_ = false;
    tapListeners_.clear();
    pressed_ = root_ ? root_->hitTest(p) : nullptr;
    if (pressed_)
        pressed_->dispatchEvent(Event{"press", pressed_, nullptr, p});
}

void Stage::move(QPointF p) {
    pointer_ = p;
    if (touching_)
        travel_ = std::max(travel_, QLineF(pressedAt_, p).length());
    if (!drag_.clip)
        return;
    Clip* parent = drag_.clip->parentClip();
    QPointF local = (parent ? parent->fromStage(p) : p) - drag_.grabOffset;
    local.setX(std::clamp(local.x(), drag_.bounds.left(), drag_.bounds.right()));
    local.setY(std::clamp(local.y(), drag_.bounds.top(), drag_.bounds.bottom()));
    drag_.clip->setPos(local);
}

bool Stage::endsTap(Clip* pressed) const {
    if (claimed_)
        return false;
    double tolerance = tapSlop;
    for (Clip* c = pressed; c; c = c->parentClip())
        if (c->tapTolerance() >= 0) {
            tolerance = c->tapTolerance();
            break;
        }
    return travel_ <= tolerance;
}

void Stage::release(QPointF p) {
    move(p);
    endTouch();
    Clip* under = root_ ? root_->hitTest(p) : nullptr;
    Clip* pressed = pressed_;
    pressed_ = nullptr;
    auto taps = std::exchange(tapListeners_, {});
    if (!claimed_)
        for (auto& l : taps)
            l.fn(p);
    const bool tap = endsTap(pressed);
    touching_ = claimed_ = false;
    if (under)
        under->dispatchEvent(Event{"release", under, nullptr, p});
    if (tap && under && under == pressed)
        under->dispatchEvent(Event{"click", under, nullptr, p});
}

void Stage::cancel() {
    if (!touching_)
        return;
    // Every gesture reads a finger that never left its press: drags go back to where they
    // started, swipes measure nothing, and nothing is a tap.
    if (drag_.clip)
        drag_.clip->setPos(drag_.startPos);
    pointer_ = pressedAt_;
    claimed_ = true;
    endTouch();
    stopDrag(); // in case no listener ended it
    pressed_ = nullptr;
    tapListeners_.clear();
    touching_ = claimed_ = false;
}

void Stage::endTouch() {
    // Listeners may remove themselves or others while we deliver: work on a copy.
    auto listeners = releaseListeners_;
    for (auto& l : listeners) {
        const bool stillThere = std::any_of(releaseListeners_.begin(), releaseListeners_.end(),
                                            [&](auto& x) { return x.id == l.id; });
        if (stillThere)
            l.fn(pointer_);
    }
}

void Stage::addReleaseListener(HandlerId id, std::function<void(QPointF)> fn) {
    removeReleaseListener(id);
    releaseListeners_.push_back({std::move(id), std::move(fn)});
}

void Stage::removeReleaseListener(const HandlerId& id) {
    std::erase_if(releaseListeners_, [&](auto& l) { return l.id == id; });
}

void Stage::addTapListener(HandlerId id, std::function<void(QPointF)> fn) {
    removeTapListener(id);
    tapListeners_.push_back({std::move(id), std::move(fn)});
}

void Stage::removeTapListener(const HandlerId& id) {
    std::erase_if(tapListeners_, [&](auto& l) { return l.id == id; });
}

void Stage::startDrag(Clip* clip, const QRectF& bounds) {
    Clip* parent = clip->parentClip();
    drag_ = {clip, bounds, (parent ? parent->fromStage(pointer_) : pointer_) - clip->pos(),
             clip->pos()};
}

void Stage::stopDrag() {
    drag_ = {};
}

void Stage::setTextInput(TextInput* input) {
    if (input == textInput_)
        return;
    textInput_ = input;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return; // no input method without a display
    QInputMethod* im = QGuiApplication::inputMethod();
    im->update(Qt::ImQueryAll);
    if (input)
        im->show();
    else
        im->hide();
}

void Stage::textInputChanged() {
    if (textInput_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void Stage::composeText(const QString& commit, const QString& preedit) {
    if (!textInput_)
        return;
    if (!commit.isEmpty())
        textInput_->insertText(commit);
    textInput_->setPreedit(preedit);
}

void Stage::typeText(const QString& text) {
    if (textInput_)
        textInput_->insertText(text);
}

void Stage::deleteBackward() {
    if (textInput_)
        textInput_->deleteBackward();
}

bool Stage::keyDown(Key key) {
    KeyEvent e{key};
    auto listeners = keyListeners_;
    for (auto& l : listeners)
        l.fn(e);
    return e.consumed;
}

void Stage::addKeyListener(HandlerId id, std::function<void(KeyEvent&)> fn) {
    removeKeyListener(id);
    keyListeners_.push_back({std::move(id), std::move(fn)});
}

void Stage::removeKeyListener(const HandlerId& id) {
    std::erase_if(keyListeners_, [&](auto& l) { return l.id == id; });
}

} // namespace platform
