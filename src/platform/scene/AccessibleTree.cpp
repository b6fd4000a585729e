/*
 * Works out from the live Clip tree which clips assistive technology and keyboard focus can reach,
 * and carries out scrolling and taps on them. exposedFor is the test the listings share: children
 * applies it strictly, while focusable lets a clip inside a scrolling list count although a mask
 * hides it. Results are computed afresh on each call, so they hold only until the tree changes.
 */
#include "platform/scene/AccessibleTree.h"

#include "platform/scene/Clip.h"
#include "platform/scene/SceneBounds.h"
#include "platform/scene/Stage.h"

#include <QGraphicsView>
#include <QMetaEnum>

#include <algorithm>

namespace platform::AccessibleTree {

// As exposed, and when `scrolling`, a clip that a list it lies in can scroll into view counts.
bool exposedFor(const Clip& clip, bool scrolling);

namespace {

// The root's child that holds the clip: a page, a pop-up, the clock face.
const Clip* layerOf(const Clip* c) {
    // Climbs while a grandparent exists: for root/page/list/row it stops at page. The root itself
    // comes back unchanged.
    while (c && c->parentClip() && c->parentClip()->parentClip())
        c = c->parentClip();
    return c;
}

int stackIndex(const Clip* layer) {
    const Clip* root = layer ? layer->parentClip() : nullptr;
    if (!root)
        return -1;
    const auto kids = root->children();
    // Children come in stacking order, so a higher index lies further in front. The root and a
    // null layer give -1, below any real layer.
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == layer)
            return int(i);
    return -1;
}

QRectF screenArea(const Clip& c) {
    const QList<QGraphicsView*> views = c.scene() ? c.scene()->views() : QList<QGraphicsView*>();
    // Without a view the area is so large that practically nothing counts as off screen.
    return views.isEmpty() ? QRectF(-1e6, -1e6, 2e6, 2e6) : views.front()->sceneRect();
}

bool hasRole(const Clip& c) {
    return c.accessible().role != QAccessible::NoRole;
}

void collect(const Clip& c, std::vector<Clip*>& out) {
    for (Clip* k : c.children()) {
        if (!k->visible())
            continue;
        if (hasRole(*k)) {
            // A clip with a role ends the descent whether or not it is exposed, so nothing beneath
            // it is listed here.
            if (exposed(*k))
                out.push_back(k);
        } else {
            collect(*k, out);
        }
    }
}

// The controls a focus can reach, those a list can scroll into view included.
void collectControls(const Clip& c, std::vector<Clip*>& out) {
    for (Clip* k : c.children()) {
        if (!k->visible())
            continue;
        const QAccessible::Role role = k->accessible().role;
        // A clip with a role that fails the test takes its whole subtree with it; one without a
        // role is passed through untested.
        if (role != QAccessible::NoRole && !exposedFor(*k, true))
            continue;
        if (isControl(role))
            out.push_back(k);
        // Unlike collect, this goes on below a control, so a control nested in another follows it
        // unless the outer one is a leaf.
        if (!k->accessible().leaf)
            collectControls(*k, out);
    }
}

} // namespace

bool exposedFor(const Clip& clip, bool scrolling) {
    for (const Clip* p = &clip; p; p = p->parentClip())
        if (!p->visible())
            return false;
    // A text or a row with nothing in it says nothing.
    const Clip::Accessible& a = clip.accessible();
    if ((a.role == QAccessible::StaticText || a.leaf) && clip.accessibleName().trimmed().isEmpty())
        return false;
    QRectF r = sceneBounds(clip);
    const QPointF centre = r.center();
    // An empty rectangle never intersects anything, so a clip without extent is tested as a unit
    // square at its centre.
    if (r.isEmpty())
        r = QRectF(centre, QSizeF(1, 1));
    // Inside the screen and inside every mask it is shown through.
    // A list it lies in can bring it into view from behind the list's mask.
    bool scrolled = false;
    // One scrolling ancestor lifts the test against all masks, but the clip must still meet the
    // screen area.
    for (const Clip* p = clip.parentClip(); p && scrolling && !scrolled; p = p->parentClip())
        scrolled = p->scrolls();
    QRectF seen = screenArea(clip);
    for (const Clip* p = clip.parentClip(); p && !scrolled; p = p->parentClip())
        if (p->flags() & QGraphicsItem::ItemClipsChildrenToShape)
            seen &= p->sceneBoundingRect();
    if (!seen.intersects(r))
        return false;
    // Under a layer above it that takes the touches there: covered.
    const Clip* root = layerOf(&clip) ? layerOf(&clip)->parentClip() : nullptr;
    if (!root)
        return true;
    // The point is the centre of the part still in view, not of the clip, so a row half behind a
    // mask is tested where it shows. The cast is there because hitTest is not const.
    const Clip* top = const_cast<Clip*>(root)->hitTest(seen.intersected(r).center());
    const Clip* mine = layerOf(&clip);
    const Clip* theirs = layerOf(top);
    // Only a hit in a higher layer covers the clip. With the clip in layer 2, a hit in layer 5
    // hides it, while a hit in layer 1, on the root (-1) or within its own layer does not.
    return !top || theirs == mine || stackIndex(theirs) < stackIndex(mine);
}

bool exposed(const Clip& clip) {
    return exposedFor(clip, false);
}

std::vector<Clip*> children(const Clip& clip) {
    std::vector<Clip*> out;
    if (!clip.accessible().leaf)
        collect(clip, out);
    return out;
}

Clip* parent(const Clip& clip) {
    Clip* p = clip.parentClip();
    while (p && !hasRole(*p))
        p = p->parentClip();
    return p;
}

std::vector<Clip*> focusable(const Clip& root) {
    std::vector<Clip*> out;
    collectControls(root, out);
    return out;
}

bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::RadioButton:
    case QAccessible::CheckBox:
    case QAccessible::EditableText:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

void scrollListToShow(Clip& list, const QRectF& window, double top, double bottom,
                      const Clip& target) {
    Clip* parent = list.parentClip();
    if (!parent)
        return;
    const QRectF r = parent->mapRectFromScene(sceneBounds(target));
    double dy = 0;
    if (r.bottom() > window.bottom())
        dy = window.bottom() - r.bottom();
    // Tested second so that the top wins for a row taller than the window. With a window of 0 to
    // 100 and a row at 20 to 170, the first step gives -70, which would put the top at -50, so dy
    // becomes -20.
    if (r.top() + dy < window.top())
        dy = window.top() - r.top();
    // A running tween would overwrite the position set next. The clamp needs top to be no greater
    // than bottom.
    list.stopTween(Clip::Prop::Y);
    list.setY(std::clamp(list.y() + dy, top, bottom));
}

void activate(Clip& clip) {
    // The tap goes through the stage by position, so it takes the same route as a pointer.
    const QPointF at = sceneBounds(clip).center();
    clip.stage().press(at);
    clip.stage().release(at);
}

QString lineOf(const Clip& clip) {
    QStringList parts;
    // A std::function, since the walk calls itself. It looks at visible flags and not at exposure,
    // so text scrolled behind a mask is still read.
    const std::function<void(const Clip&)> walk = [&](const Clip& c) {
        for (Clip* k : c.children()) {
            if (!k->visible())
                continue;
            if (k->accessible().role == QAccessible::StaticText)
                if (const QString t = k->accessibleName().trimmed(); !t.isEmpty())
                    parts << t;
            walk(*k);
        }
    };
    walk(clip);
    return parts.join(QStringLiteral(", "));
}

QString roleName(QAccessible::Role role) {
    const QMetaEnum e = QMetaEnum::fromType<QAccessible::Role>();
    const char* key = e.valueToKey(role);
    // A value the enum does not name is written as its number.
    return key ? QString::fromLatin1(key) : QString::number(int(role));
}

} // namespace platform::AccessibleTree
