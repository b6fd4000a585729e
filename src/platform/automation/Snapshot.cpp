#include "platform/automation/Snapshot.h"

#include "platform/scene/Clip.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace platform::Snapshot {

namespace {

void paintTree(QGraphicsItem* item, QPainter& p, double opacity) {
    const double alpha = opacity * item->opacity();
    // Visible to its parent: the clip drawn may itself rest hidden off screen.
    if (!item->isVisibleTo(item->parentItem()) || alpha <= 0)
        return;
    p.save();
    p.setTransform(item->itemTransform(item->parentItem()) * p.transform());
    if (item->flags() & QGraphicsItem::ItemClipsChildrenToShape)
        p.setClipPath(item->shape(), Qt::IntersectClip);
    QList<QGraphicsItem*> children = item->childItems();
    // Children stacked behind their parent are drawn first, as on screen.
    for (QGraphicsItem* c : children)
        if (c->flags() & QGraphicsItem::ItemStacksBehindParent)
            paintTree(c, p, alpha);
    if (!(item->flags() & QGraphicsItem::ItemHasNoContents)) {
        p.setOpacity(alpha);
        QStyleOptionGraphicsItem option;
        option.exposedRect = item->boundingRect();
        item->paint(&p, &option, nullptr);
    }
    for (QGraphicsItem* c : children)
        if (!(c->flags() & QGraphicsItem::ItemStacksBehindParent))
            paintTree(c, p, alpha);
    p.restore();
}

} // namespace

QImage render(const Clip& clip, const QRectF& area, QSize pixels, const QColor& fill) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(fill);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                     QPainter::TextAntialiasing);
    p.scale(pixels.width() / area.width(), pixels.height() / area.height());
    p.translate(-area.topLeft());
    // The clip itself is drawn at its own origin: its place on the screen is left out.
    auto& root = const_cast<Clip&>(clip);
    const QList<QGraphicsItem*> children = root.childItems();
    if (root.flags() & QGraphicsItem::ItemClipsChildrenToShape)
        p.setClipPath(root.shape(), Qt::IntersectClip);
    for (QGraphicsItem* c : children)
        paintTree(c, p, 1.0);
    return image;
}

} // namespace platform::Snapshot
