/*
 * Answers Qt's accessibility queries about stage views and clips through interfaces that factory()
 * builds on request, once install() has registered it. AccessibleTree decides which clips are
 * parents and children, and it is asked again on each call, so no copy of the tree is kept here
 * that could go stale. A clip's role, name and state come from its Accessible record and the
 * stage's focus, its rectangle from sceneBounds(), and a press goes back to
 * AccessibleTree::activate().
 */
#include "platform/scene/ClipAccessible.h"

#include "platform/scene/AccessibleTree.h"
#include "platform/scene/Clip.h"
#include "platform/scene/SceneBounds.h"
#include "platform/scene/Stage.h"
#include "platform/scene/StageView.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QGraphicsView>
#include <QWindow>

namespace platform::ClipAccessible {

namespace {

// Null while the clip is in no scene or the scene has no view; with several views, the first one
// decides all screen positions.
QGraphicsView* viewOf(const Clip& c) {
    const QList<QGraphicsView*> views = c.scene() ? c.scene()->views() : QList<QGraphicsView*>();
    return views.isEmpty() ? nullptr : views.front();
}

// Refers to the clip without owning it: once the clip is destroyed isValid() turns false, and the
// other methods, which use clip() unchecked, must not be called.
class ClipInterface : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ClipInterface(Clip* clip) : QAccessibleObject(clip) {}
    Clip* clip() const { return static_cast<Clip*>(object()); }

    bool isValid() const override { return QAccessibleObject::isValid() && clip(); }
    QWindow* window() const override {
        QGraphicsView* v = viewOf(*clip());
        return v && v->window() ? v->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        // A clip with no accessible clip above it hangs from the view, matching the list that
        // ViewInterface::top() gives.
        if (Clip* p = AccessibleTree::parent(*clip()))
            return QAccessible::queryAccessibleInterface(p);
        QGraphicsView* v = viewOf(*clip());
        return v ? QAccessible::queryAccessibleInterface(v) : nullptr;
    }
    int childCount() const override { return int(AccessibleTree::children(*clip()).size()); }
    QAccessibleInterface* child(int index) const override {
        const auto kids = AccessibleTree::children(*clip());
        return index >= 0 && index < int(kids.size())
                   ? QAccessible::queryAccessibleInterface(kids[std::size_t(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto kids = AccessibleTree::children(*clip());
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i] == child->object())
                return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Runs from the last child to the first, so the later one wins where rectangles overlap.
        // The point is in screen pixels, as rect() is.
        for (int i = childCount() - 1; i >= 0; --i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QAccessible::Role role() const override { return clip()->accessible().role; }
    QString text(QAccessible::Text t) const override {
        const Clip::Accessible& a = clip()->accessible();
        if (t == QAccessible::Name)
            return clip()->accessibleName();
        if (t == QAccessible::Description && a.description)
            return a.description();
        return {};
    }
    QRect rect() const override {
        QGraphicsView* v = viewOf(*clip());
        if (!v)
            return {};
        // Only the corner goes through mapToGlobal(), since that step shifts without scaling: a
        // box at (10, 20) sized 100x40, in a viewport whose corner is at (300, 200) on screen,
        // becomes (310, 220) sized 100x40.
        const QRect local = v->mapFromScene(sceneBounds(*clip())).boundingRect();
        return QRect(v->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const Clip::Accessible& a = clip()->accessible();
        s.invisible = !AccessibleTree::exposed(*clip());
        s.focusable = AccessibleTree::isControl(a.role);
        s.focused = clip()->stage().focus() == clip();
        // Having the callback is what makes a clip checkable, whatever its role.
        if (a.checked) {
            s.checkable = true;
            s.checked = a.checked();
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: the action base lies at another address than this object's start, and
        // a void pointer loses the type needed to adjust it.
        if (t == QAccessible::ActionInterface && AccessibleTree::isControl(role()))
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction())
            AccessibleTree::activate(*clip());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The screen: the view, whose children are the clips shown at its own level.
class ViewInterface : public QAccessibleWidget {
public:
    explicit ViewInterface(StageView* view) : QAccessibleWidget(view, QAccessible::Client) {}
    StageView* view() const { return static_cast<StageView*>(widget()); }
    std::vector<Clip*> top() const {
        Clip* root = view()->stage().root();
        if (!root)
            return {};
        // A root with a role is the view's single child; otherwise its accessible children take
        // its place.
        if (root->accessible().role != QAccessible::NoRole)
            return {root};
        return AccessibleTree::children(*root);
    }
    int childCount() const override { return int(top().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto kids = top();
        return index >= 0 && index < int(kids.size())
                   ? QAccessible::queryAccessibleInterface(kids[std::size_t(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto kids = top();
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i] == child->object())
                return int(i);
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        Clip* f = view()->stage().focus();
        return f ? QAccessible::queryAccessibleInterface(f) : nullptr;
    }
};

// Qt caches and owns what is returned. The class name is ignored because the casts also accept
// subclasses, and null leaves other objects to Qt's other factories.
QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<StageView*>(object))
        return new ViewInterface(view);
    if (auto* clip = qobject_cast<Clip*>(object))
        return new ClipInterface(clip);
    return nullptr;
}

} // namespace

void install() {
    // The static's initialiser runs once, so repeated calls register a single factory.
    static const bool once = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)once;
}

} // namespace platform::ClipAccessible
