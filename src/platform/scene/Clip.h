#pragma once

#include "platform/scene/Tween.h"

#include <QAccessible>
#include <QGraphicsObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Clip;
class Stage;

// A named event: a name and the clip that raised it. Touch events also say where.
struct Event {
    QString name;
    Clip* target = nullptr;        // the dispatcher
    Clip* currentTarget = nullptr; // the clip whose handlers are running
    QPointF stagePos;              // touch events only, design units
};

// Identifies a subscribed handler, so that subscribing it twice has no effect and it can be
// removed again: the owner's address plus a key (the bytes of a member pointer, or a name).
struct HandlerId {
    const void* owner = nullptr;
    QByteArray key;
    bool operator==(const HandlerId&) const = default;
};

// Base of every display element: the tree, the properties the app animates, touch flags and
// named events that bubble from the dispatcher through its ancestors to the root.
class Clip : public QGraphicsObject {
    Q_OBJECT
public:
    // The root of a stage's tree.
    Clip(Stage& stage, const QString& name);
    // Any other clip; it is added on top of its parent's children.
    explicit Clip(Clip* parent, const QString& name = {});
    ~Clip() override;

    Stage& stage() const { return *stage_; }
    const QString& name() const { return name_; }
    void setName(const QString& n) { name_ = n; }
    QString className() const;

    Clip* parentClip() const;
    std::vector<Clip*> children() const;
    Clip* child(const QString& name) const;
    // A descendant by its chain of names, "clock/meteoTool/localita".
    Clip* find(const QString& path) const;
    // The chain of names from below the root down to this clip.
    QString path() const;
    // Moves a clip to the top of this clip's children.
    void addChild(Clip* c);
    QPointF toStage(QPointF local) const { return mapToScene(local); }
    QPointF fromStage(QPointF stagePos) const { return mapFromScene(stagePos); }

    // Exact positions: Qt drops a move that it finds fuzzily equal to where the item is,
    // which would leave a slide a hair short of its end.
    void setPos(QPointF p);
    void setPos(double x, double y) { setPos(QPointF(x, y)); }
    void setX(double x) { setPos(QPointF(x, y())); }
    void setY(double y) { setPos(QPointF(x(), y)); }

    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double s);
    void setScaleY(double s);
    void setScaleXY(double s);
    double alpha() const { return alpha_; }
    // Drawn in the raster engine's steps of opacity (see Clip.cpp); the alpha itself is kept.
    void setAlpha(double a);
    // Our own visibility flag: Qt reports a child of a hidden parent as hidden too.
    bool visible() const { return visible_; }
    void setVisible(bool v);

    // Touch flags: a clip that is not mouseEnabled is never the target itself; one without
    // mouseChildren takes the touches of its children as its own (or lets them through).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool e) { mouseEnabled_ = e; }
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool e) { mouseChildren_ = e; }
    // Shorthand for both off: touches pass through to what lies beneath.
    void setTouchTransparent() { mouseEnabled_ = mouseChildren_ = false; }
    // The deepest clip that takes a touch at this point of the stage, or nullptr.
    Clip* hitTest(QPointF stagePos);
    // Where this clip itself can be touched, in its own coordinates (empty: nowhere).
    // Pictures and texts are touchable where they are drawn; a plain clip only where it is
    // given an area (an invisible button).
    virtual QRectF hitArea() const { return hitArea_; }
    void setHitArea(const QRectF& r) { hitArea_ = r; }
    // How far the finger may move between press and release for a tap on this clip and its
    // descendants, in design units; negative: as the nearest ancestor says, else the stage.
    double tapTolerance() const { return tapTolerance_; }
    void setTapTolerance(double units) { tapTolerance_ = units; }

    // Named events.
    using Handler = std::function<void(Event&)>;
    void on(const QString& name, HandlerId id, Handler fn);
    void once(const QString& name, HandlerId id, Handler fn);
    void off(const QString& name, const HandlerId& id);
    bool hasHandler(const QString& name, const HandlerId& id) const;
    template <class T> void on(const QString& name, T* obj, void (T::*m)(Event&)) {
        on(name, idOf(obj, m), bind(obj, m));
    }
    template <class T> void once(const QString& name, T* obj, void (T::*m)(Event&)) {
        once(name, idOf(obj, m), bind(obj, m));
    }
    template <class T> void off(const QString& name, T* obj, void (T::*m)(Event&)) {
        off(name, idOf(obj, m));
    }
    // A handler of a QObject is never called once that object has gone.
    template <class T> static Handler bind(T* obj, void (T::*m)(Event&)) {
        if constexpr (std::is_base_of_v<QObject, T>) {
            QPointer<T> guard(obj);
            return [guard, m](Event& e) {
                if (guard)
                    (guard.data()->*m)(e);
            };
        } else {
            return [obj, m](Event& e) { (obj->*m)(e); };
        }
    }
    template <class T> static HandlerId idOf(T* obj, void (T::*m)(Event&)) {
        return HandlerId{obj, QByteArray(reinterpret_cast<const char*>(&m), sizeof m)};
    }
    // Raises a named event: this clip's handlers, then each ancestor's, the root's last.
    void dispatch(const QString& name);
    void dispatchEvent(Event e);

    // Tweens of the animated properties; a new tween of a property replaces the running one.
    enum class Prop { X, Y, ScaleX, ScaleY, Rotation, Alpha };
    void tween(Prop p, double to, double seconds, Ease ease, std::function<void()> done = {},
               std::function<void()> step = {});
    void stopTween(Prop p);
    bool tweening(Prop p) const;
    double prop(Prop p) const;
    void setProp(Prop p, double v);

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    // What assistive technology is told of the clip. Without a role the clip is a container
    // that its accessible descendants stand for; a leaf stands for its whole subtree (a row
    // read as one line). Names are asked for when needed, so they follow the language.
    struct Accessible {
        QAccessible::Role role = QAccessible::NoRole;
        std::function<QString()> name = {};
        std::function<QString()> description = {};
        std::function<bool()> checked = {}; // radio buttons and check boxes
        bool leaf = false;
    };
    const Accessible& accessible() const { return access_; }
    void setAccessible(Accessible a) { access_ = std::move(a); }
    QString accessibleName() const { return access_.name ? access_.name() : QString(); }
    // Tells assistive technology that the name has changed, when one is listening.
    void accessibleNameChanged();
    // A list that scrolls within a window: it can move so that one of its descendants shows,
    // for the keyboard's focus.
    virtual bool scrolls() const { return false; }
    virtual void scrollToShow(const Clip&) {}

    // Runs now the layout that was put off, if any.
    void settle();

protected:
    // For layout that only matters once the clip is seen or measured (the rows of a page that
    // is closed): layOut() runs when the clip is settled, by its owner before it shows it or
    // by the stage before anything measures the tree; layOutWhenSeen() runs it at once when
    // the clip is shown already.
    void layOutLater();
    void layOutWhenSeen();
    virtual void layOut() {}

private:
    struct Subscription {
        QString name;
        HandlerId id;
        Handler fn;
        bool once = false;
        bool alive = true;
    };
    void applyScale();

    Stage* stage_;
    QString name_;
    double scaleX_ = 1, scaleY_ = 1;
    double alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool mouseChildren_ = true;
    bool layoutPending_ = false;
    QRectF hitArea_;
    double tapTolerance_ = -1;
    std::vector<std::shared_ptr<Subscription>> subs_;
    Accessible access_;
};

// The dispatcher of an event as the class that raises it. Events carry nothing but their name:
// a handler reads the data from the dispatcher's fields, so an event raised by any other class
// is a fault of the app, stopped here in debug builds and passed over by the handler otherwise.
template <class T> T* dispatcherAs(const Event& e) {
    T* d = dynamic_cast<T*>(e.target);
    Q_ASSERT_X(d, "dispatcherAs", qPrintable(e.name));
    return d;
}

} // namespace platform
