#include "platform/controls/Bitmap.h"

#include <QPainter>

namespace platform {

Bitmap::Bitmap(Clip* parent, const QString& name, QImage image)
    : Clip(parent, name), image_(std::move(image)) {
    setFlag(ItemHasNoContents, false);
}

void Bitmap::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    p->drawImage(QPointF(0, 0), image_);
}

} // namespace platform
