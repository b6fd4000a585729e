#pragma once

#include "platform/io/Clock.h"
#include "platform/scene/Clip.h"
#include "platform/scene/Tween.h"

#include <QGraphicsScene>
#include <QPointF>

#include <functional>
#include <vector>

namespace platform {

enum class Key { Back, Menu, Enter, Other };

struct KeyEvent {
    Key key;
    bool consumed = false; // set by a listener to prevent the platform's default action
};

// Where typed text goes, and what an input method (an on-screen keyboard) is told of it.
class TextInput {
public:
    virtual ~TextInput() = default;
    virtual void insertText(const QString& text) = 0;
    virtual void deleteBackward() = 0;
    // Text being composed, shown in place until it is committed or withdrawn (empty).
    virtual void setPreedit(const QString& text) = 0;
    // The text committed so far, without what is being composed; the caret is at its end.
    virtual QString committedText() const = 0;
    virtual int maximumLength() const = 0;
    // Where the caret is, in scene coordinates.
    virtual QRectF caretRect() const = 0;
};

// What every clip of one display tree shares: the clock, the tweens, the scene, and touch and
// key input in design units.
class Stage {
public:
    explicit Stage(Clock& clock);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Clock& clock() const { return clock_; }
    Tweener& tweener() { return tweener_; }
    QGraphicsScene& scene() { return scene_; }
    Clip* root() const { return root_; }

    // Touch input. A press bubbles "press" from the clip under the finger; a release is given
    // first to every release listener, where the gestures are read, then to the tap listeners
    // and, as "click", to the clip under the finger when it is the one that was pressed.
    // A press that became a gesture is no tap: the release listener that recognised the gesture
    // (a swipe detector, a list's drag) claims it, and a finger that strayed beyond the pressed
    // control's tap tolerance makes no click. Tap listeners hear the release of every press
    // that was not claimed, wherever the finger went.
    void press(QPointF p);
    void move(QPointF p);
    void release(QPointF p);
    // The platform took the touch away (a system gesture, a call): the touch ends as if the
    // finger had not moved, with no gesture and no tap.
    void cancel();
    QPointF pointer() const { return pointer_; }
    bool touching() const { return touching_; }
    void addReleaseListener(HandlerId id, std::function<void(QPointF)> fn);
    void removeReleaseListener(const HandlerId& id);
    // Hears the next release only when it ends a tap; dropped otherwise.
    void addTapListener(HandlerId id, std::function<void(QPointF)> fn);
    void removeTapListener(const HandlerId& id);
    // Called by the release listener that recognised the current press as its gesture.
    void claimGesture() { claimed_ = touching_; }
    bool gestureClaimed() const { return claimed_; }
    // How far the finger may stray from its press and still tap a control that sets no
    // tolerance of its own (Clip::setTapTolerance), in design units.
    static constexpr double tapSlop = 12;

    // A clip that follows the finger, kept inside bounds (its parent's coordinates).
    void startDrag(Clip* clip, const QRectF& bounds);
    void stopDrag();
    Clip* dragged() const { return drag_.clip; }

    // Typed, pasted and composed text goes to the one text input that has the focus, if any.
    // The input method is told when it changes: an on-screen keyboard opens for a text input
    // and closes when none has the focus.
    void setTextInput(TextInput* input);
    TextInput* textInput() const { return textInput_; }
    void typeText(const QString& text);
    // Commits text, then shows what is being composed after it, as an input method sends them.
    void composeText(const QString& commit, const QString& preedit);
    void deleteBackward();
    // The focused text input changed its text or caret: the input method asks again.
    void textInputChanged();

    // The keyboard's focus among the controls shown now, marked by a ring drawn over
    // everything. Tab order is the order of the screen.
    Clip* focus() const { return focus_; }
    void setFocus(Clip* clip);
    void moveFocus(bool backwards);
    // Enter or Space on the focused control: what a tap on it does. False with no focus.
    bool activateFocus();

    // Runs every layout put off until its clip is measured (Clip::layOutLater): what reads
    // positions and bounds of the tree calls it first.
    void settleLayouts();

    // Device keys; returns whether a listener consumed the key.
    bool keyDown(Key key);
    void addKeyListener(HandlerId id, std::function<void(KeyEvent&)> fn);
    void removeKeyListener(const HandlerId& id);

private:
    friend class Clip;
    void setRoot(Clip* root);
    void forget(Clip* clip);
    void queueLayout(Clip* clip) { pendingLayouts_.push_back(clip); }
    void dropLayout(Clip* clip);

    template <class Fn> struct Listener {
        HandlerId id;
        Fn fn;
    };
    Clock& clock_;
    Tweener tweener_;
    QGraphicsScene scene_;
    Clip* root_ = nullptr;
    Clip* pressed_ = nullptr;
    QPointF pointer_;
    QPointF pressedAt_;
    double travel_ = 0; // the farthest the finger has been from its press
    bool touching_ = false;
    bool claimed_ = false;
    std::vector<Listener<std::function<void(QPointF)>>> releaseListeners_;
    std::vector<Listener<std::function<void(QPointF)>>> tapListeners_;
    std::vector<Listener<std::function<void(KeyEvent&)>>> keyListeners_;
    TextInput* textInput_ = nullptr;
    Clip* focus_ = nullptr;
    Clip* focusRing_ = nullptr;
    std::vector<Clip*> pendingLayouts_;
    struct Drag {
        Clip* clip = nullptr;
        QRectF bounds;
        QPointF grabOffset;
        QPointF startPos;
    } drag_;
    void endTouch();
    bool endsTap(Clip* pressed) const;
};

} // namespace platform
