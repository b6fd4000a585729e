/*
 * Turns pointer and key input into events for clips and listeners. press remembers the clip it hit
 * in pressed_, move shifts the clip held in drag_, and release makes a click when it meets the
 * same clip as the press. startDrag measures from pointer_, the last point that press or move
 * stored. Typed text goes to textInput_ and is dropped when there is none.
 */
#include "platform/Stage.h"

#include <algorithm>

namespace platform {

Stage::Stage(Clock& clock) : clock_(clock), tweener_(clock) {
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex); // most items move or fade
}

Stage::~Stage() {
    // Clips may still be in the scene; let them go before the tweens and listeners they use.
    scene_.clear();
}

void Stage::setRoot(Clip* root) {
    root_ = root;
    scene_.addItem(root);
}

// Drops what the stage remembers of the clip here, so later pointer input can't reach it through
// these pointers.
void Stage::forget(Clip* clip) {
    if (pressed_ == clip)
        pressed_ = nullptr;
    if (drag_.clip == clip)
        drag_ = {};
    if (root_ == clip)
        root_ = nullptr;
}

void Stage::press(QPointF p) {
    pointer_ = p;
    pressed_ = root_ ? root_->hitTest(p) : nullptr;
    if (pressed_)
        pressed_->dispatchEvent(Event{"press", pressed_, nullptr, p});
}

void Stage::move(QPointF p) {
    pointer_ = p;
    if (!drag_.clip)
        return;
    Clip* parent = drag_.clip->parentClip();
    QPointF local = (parent ? parent->fromStage(p) : p) - drag_.grabOffset;
    // The bounds limit the clip's position in its parent, not its edges; clamp needs left not
    // above right, and top not above bottom.
    local.setX(std::clamp(local.x(), drag_.bounds.left(), drag_.bounds.right()));
    local.setY(std::clamp(local.y(), drag_.bounds.top(), drag_.bounds.bottom()));
    drag_.clip->setPos(local);
}

void Stage::release(QPointF p) {
    move(p);
    // Listeners may remove themselves or others while we deliver: work on a copy.
    auto listeners = releaseListeners_;
    for (auto& l : listeners) {
        const bool stillThere = std::any_of(releaseListeners_.begin(), releaseListeners_.end(),
                                            [&](auto& x) { return x.id == l.id; });
        if (stillThere)
            l.fn(p);
    }
    Clip* under = root_ ? root_->hitTest(p) : nullptr;
    // Read after the listeners ran: if one of them had the clip forgotten, no click follows.
    Clip* pressed = pressed_;
    pressed_ = nullptr;
    if (under)
        under->dispatchEvent(Event{"release", under, nullptr, p});
    if (under && under == pressed)
        under->dispatchEvent(Event{"click", under, nullptr, p});
}

void Stage::addReleaseListener(HandlerId id, std::function<void(QPointF)> fn) {
    removeReleaseListener(id);
    releaseListeners_.push_back({std::move(id), std::move(fn)});
}

void Stage::removeReleaseListener(const HandlerId& id) {
    std::erase_if(releaseListeners_, [&](auto& l) { return l.id == id; });
}

// With the pointer at (50, 40) and the clip at (30, 30) in the parent, the offset is (20, 10);
// moving to (60, 45) then puts the clip at (40, 35), if the bounds allow it.
void Stage::startDrag(Clip* clip, const QRectF& bounds) {
    Clip* parent = clip->parentClip();
    drag_ = {clip, bounds, (parent ? parent->fromStage(pointer_) : pointer_) - clip->pos()};
}

void Stage::stopDrag() {
    drag_ = {};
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
    // Each listener gets the same event, even after an earlier one consumed it.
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
