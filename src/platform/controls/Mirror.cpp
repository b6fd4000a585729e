#include "platform/controls/Mirror.h"

#include "platform/controls/Panel.h"
#include "platform/controls/TextField.h"

#include <QLocale>
#include <QVariant>

namespace platform::Mirror {

namespace {

constexpr char mirroredProperty[] = "mirrored";

QRectF flipped(const QRectF& r) {
    return QRectF(-r.right(), r.top(), r.width(), r.height());
}

bool holdsText(const Clip& c) {
    for (Clip* k : c.children())
        if (dynamic_cast<TextField*>(k) || holdsText(*k))
            return true;
    return false;
}

void mirrorAbout(Clip* c, double axis);

// Mirrors what a clip draws and where it is touched around its own origin.
void mirrorContent(Clip* c) {
    if (!dynamic_cast<TextField*>(c) && !dynamic_cast<Panel*>(c) && !holdsText(*c) &&
        !c->boundingRect().isEmpty()) {
        // A picture faces the other way, and its touch area turns with it.
        c->setScaleX(-c->scaleX());
        return;
    }
    // Only an area given explicitly: texts and panels are touched where they draw.
    if (const QRectF hit = c->Clip::hitArea(); !hit.isEmpty())
        c->setHitArea(flipped(hit));
    if (auto* t = dynamic_cast<TextField*>(c)) {
        TextStyle style = t->style();
        const Qt::Alignment h = style.align & Qt::AlignHorizontal_Mask;
        if (h & (Qt::AlignLeft | Qt::AlignRight))
            style.align = (style.align & ~Qt::AlignHorizontal_Mask) |
                          (h & Qt::AlignLeft ? Qt::AlignRight : Qt::AlignLeft);
        t->setStyle(style);
        t->setField(flipped(t->field()));
    } else if (auto* p = dynamic_cast<Panel*>(c)) {
        p->setRect(flipped(p->rect()));
    } else {
        for (Clip* k : c->children())
            mirrorAbout(k, 0);
    }
}

// Moves a clip to the other side of the line x = axis / 2 of its parent and mirrors it.
void mirrorAbout(Clip* c, double axis) {
    c->setX(axis - c->x());
    mirrorContent(c);
}

} // namespace

void layOut(Clip* panel, double width, bool rightToLeft) {
    if (panel->property(mirroredProperty).toBool() == rightToLeft)
        return;
    panel->setProperty(mirroredProperty, rightToLeft);
    for (Clip* c : panel->children())
        mirrorAbout(c, width);
}

bool isRightToLeft(const QString& languageCode) {
    return QLocale(languageCode).textDirection() == Qt::RightToLeft;
}

} // namespace platform::Mirror
