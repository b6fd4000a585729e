/*
 * Implements a display-tree node on top of QGraphicsObject, adding named lookup, touch
 * hit-testing, events that bubble to the parents, deferred layout and tweened properties. The
 * clips of a tree share one Stage, which holds the tweener and the layout queue and must outlive
 * them, since the destructor calls into it. Visibility, scale and alpha are kept here beside Qt's
 * own values, because Qt's are combined with other state or rounded.
 */
#include "platform/scene/Clip.h"

#include "platform/scene/Stage.h"

#include <QMetaObject>
#include <QPointer>

#include <cmath>

namespace platform {

Clip::Clip(Stage& stage, const QString& name) : stage_(&stage), name_(name) {
    setFlag(ItemHasNoContents);
    stage.setRoot(this);
}

// The parent must not be null: the stage is taken from it.
Clip::Clip(Clip* parent, const QString& name)
    : QGraphicsObject(parent), stage_(&parent->stage()), name_(name) {
    setFlag(ItemHasNoContents);
}

Clip::~Clip() {
    // The tweener's callbacks hold a bare pointer to this clip, so they have to go before it does.
    stage_->tweener().stopAll(this);
    stage_->forget(this);
    if (layoutPending_)
        stage_->dropLayout(this);
    // A dispatch in progress may still hold these subscriptions; the cleared flag makes it skip
    // them.
    for (auto& s : subs_)
        s->alive = false;
}

void Clip::layOutLater() {
    // However often a layout is asked for, the clip is queued once until that layout has run.
    if (layoutPending_)
        return;
    layoutPending_ = true;
    stage_->queueLayout(this);
}

void Clip::layOutWhenSeen() {
    layOutLater();
    // Shown: in this clip and every parent.
    if (isVisible())
        settle();
}

void Clip::settle() {
    if (!layoutPending_)
        return;
    // Cleared before layOut(), so a request made during the layout queues another pass and is not
    // lost.
    layoutPending_ = false;
    stage_->dropLayout(this);
    layOut();
}

QString Clip::className() const {
    // Drops the namespace, so "platform::Clip" reads "Clip". A subclass without its own Q_OBJECT
    // reports its nearest base that has one.
    return QString::fromLatin1(metaObject()->className()).section("::", -1);
}

Clip* Clip::parentClip() const {
    return dynamic_cast<Clip*>(parentItem());
}

std::vector<Clip*> Clip::children() const {
    std::vector<Clip*> out;
    for (QGraphicsItem* item : childItems())
        if (auto* c = dynamic_cast<Clip*>(item))
            out.push_back(c);
    return out;
}

Clip* Clip::child(const QString& name) const {
    for (QGraphicsItem* item : childItems())
        if (auto* c = dynamic_cast<Clip*>(item); c && c->name_ == name)
            return c;
    return nullptr;
}

Clip* Clip::find(const QString& path) const {
    const Clip* at = this;
    // Empty parts are skipped, so "/a//b" equals "a/b" and an empty path gives this clip. Among
    // siblings of the same name the first one is taken.
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        at = at->child(part);
        if (!at)
            return nullptr;
    }
    return const_cast<Clip*>(at);
}

QString Clip::path() const {
    QStringList names;
    // The root's name is left out, so root->find(clip->path()) leads back to the clip as long as
    // sibling names are unique.
    for (const Clip* c = this; c && c->parentClip(); c = c->parentClip())
        names.prepend(c->name_);
    return names.join('/');
}

void Clip::addChild(Clip* c) {
    if (c->parentItem() == this) {
        // Already ours: bring it to the top of the stack.
        const auto items = childItems();
        if (!items.isEmpty() && items.last() != c) {
            // Qt does nothing when the parent stays the same, so the clip leaves and returns to
            // become the last child, which is drawn in front.
            c->setParentItem(nullptr);
            c->setParentItem(this);
        }
        return;
    }
    c->setParentItem(this);
}

void Clip::setPos(QPointF p) {
    const QPointF was = pos();
    if (p.x() == was.x() && p.y() == was.y())
        return;
    // QPointF compares fuzzily: 100 and 100.00000000001 are equal to it, though not to the exact
    // test above. Qt's setPos ignores a move it finds equal, so the clip goes by way of a point
    // one unit off.
    if (p == was)
        QGraphicsObject::setPos(p + QPointF(1, 1)); // see the header
    QGraphicsObject::setPos(p);
}

void Clip::setScaleX(double s) {
    scaleX_ = s;
    applyScale();
}

void Clip::setScaleY(double s) {
    scaleY_ = s;
    applyScale();
}

void Clip::setScaleXY(double s) {
    scaleX_ = scaleY_ = s;
    applyScale();
}

// Qt applies the item's transform before its rotation, so a clip is scaled, then rotated,
// then moved, as the art expects.
void Clip::applyScale() {
    setTransform(QTransform::fromScale(scaleX_, scaleY_));
}

void Clip::accessibleNameChanged() {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent e(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

void Clip::setVisible(bool v) {
    // Holds what was asked of this clip alone; Qt's isVisible() is also false while a parent is
    // hidden.
    visible_ = v;
    QGraphicsObject::setVisible(v);
}

Clip* Clip::hitTest(QPointF stagePos) {
    if (!visible_)
        return nullptr;
    if (!mouseChildren_) {
        // The subtree is one touch target, or (not mouseEnabled) lets touches through.
        if (!mouseEnabled_)
            return nullptr;
        // Any visible descendant under the point counts, even one that is not mouseEnabled itself,
        // and the hit is credited to this clip.
        std::function<bool(Clip*)> covers = [&](Clip* c) {
            if (!c->visible_)
                return false;
            if (c->hitArea().contains(c->fromStage(stagePos)))
                return true;
            for (Clip* k : c->children())
                if (covers(k))
                    return true;
            return false;
        };
        return covers(this) ? this : nullptr;
    }
    const auto kids = children();
    // Runs from the front child to the back one, and a child's hit wins over the clip's own area.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Clip* hit = (*it)->hitTest(stagePos))
            return hit;
    if (mouseEnabled_ && hitArea().contains(fromStage(stagePos)))
        return this;
    return nullptr;
}

void Clip::on(const QString& name, HandlerId id, Handler fn) {
    // The first subscription for a name and id stays and the new function is dropped; calling on
    // after once therefore leaves the handler single-use.
    if (hasHandler(name, id))
        return;
    subs_.push_back(
        std::make_shared<Subscription>(Subscription{name, std::move(id), std::move(fn)}));
}

void Clip::once(const QString& name, HandlerId id, Handler fn) {
    if (hasHandler(name, id))
        return;
    subs_.push_back(
        std::make_shared<Subscription>(Subscription{name, std::move(id), std::move(fn), true}));
}

void Clip::off(const QString& name, const HandlerId& id) {
    std::erase_if(subs_, [&](const std::shared_ptr<Subscription>& s) {
        if (s->name != name || !(s->id == id))
            return false;
        // Erasing is not enough while a dispatch holds its own copy of the list; the flag stops a
        // handler removed by an earlier one from running.
        s->alive = false;
        return true;
    });
}

bool Clip::hasHandler(const QString& name, const HandlerId& id) const {
    return std::any_of(subs_.begin(), subs_.end(),
                       [&](auto& s) { return s->name == name && s->id == id; });
}

void Clip::dispatch(const QString& name) {
    dispatchEvent(Event{name, this, nullptr, {}});
}

void Clip::dispatchEvent(Event e) {
    if (!e.target)
        e.target = this;
    // The path is fixed when the event is raised; a clip's handlers are those subscribed then.
    std::vector<QPointer<Clip>> path;
    // Weak pointers, because a handler may destroy clips further up the path; those are then
    // skipped.
    for (Clip* c = this; c; c = c->parentClip())
        path.emplace_back(c);
    for (auto& node : path) {
        if (!node)
            continue;
        // Copied when the walk reaches this node, so handlers can change subs_ freely. One added
        // to the current clip meanwhile waits for the next event, while one added to a parent
        // still gets this one.
        std::vector<std::shared_ptr<Subscription>> handlers;
        for (auto& s : node->subs_)
            if (s->name == e.name)
                handlers.push_back(s);
        for (auto& s : handlers) {
            if (!s->alive || !node)
                continue;
            // Removed before the call, so the handler can subscribe again under the same id and
            // does not run twice if it raises the event itself.
            if (s->once)
                node->off(s->name, s->id);
            e.currentTarget = node;
            s->fn(e);
        }
    }
}

void Clip::tween(Prop p, double to, double seconds, Ease ease, std::function<void()> done,
                 std::function<void()> step) {
    // The property number is the key, so X and Y, for example, are started and stopped
    // independently.
    stage_->tweener().start(
        this, int(p), [this, p] { return prop(p); }, [this, p](double v) { setProp(p, v); },
        {to, seconds, ease, std::move(step), std::move(done)});
}

void Clip::stopTween(Prop p) {
    stage_->tweener().stop(this, int(p));
}

bool Clip::tweening(Prop p) const {
    return stage_->tweener().running(this, int(p));
}

void Clip::setAlpha(double a) {
    // Keeps the exact value for prop(), so a tween does not read back the rounded one: 0.503 is
    // drawn as 128/256 = 0.5 but reads as 0.503.
    alpha_ = a;
    // The raster engine blends with the opacity cut down to 256ths, so an alpha between two of
    // those steps draws what the step below draws. Given that step, the item is not repainted
    // while an eased fade creeps through one: a third of the frames of the clock's fade-in
    // would change no pixel.
    setOpacity(std::floor(a * 256) / 256);
}

double Clip::prop(Prop p) const {
    switch (p) {
    case Prop::X:
        return x();
    case Prop::Y:
        return y();
    case Prop::ScaleX:
        return scaleX_;
    case Prop::ScaleY:
        return scaleY_;
    case Prop::Rotation:
        return rotation();
    case Prop::Alpha:
        return alpha_;
    }
    return 0;
}

// Goes through the setters, so a tweened scale rebuilds the transform and a tweened alpha is cut
// to its step. A new Prop needs a case here and in prop(), or it reads as 0 and ignores writes.
void Clip::setProp(Prop p, double v) {
    switch (p) {
    case Prop::X:
        setX(v);
        break;
    case Prop::Y:
        setY(v);
        break;
    case Prop::ScaleX:
        setScaleX(v);
        break;
    case Prop::ScaleY:
        setScaleY(v);
        break;
    case Prop::Rotation:
        setRotation(v);
        break;
    case Prop::Alpha:
        setAlpha(v);
        break;
    }
}

} // namespace platform
