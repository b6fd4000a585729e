/*
 * Draws a picture held either as pixels or as encoded bytes; image() decodes the bytes on first
 * use, so painting and other callers share one path.
 */
#include "platform/controls/Bitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace platform {

// size_ is read from image_, not from the moved-out parameter, so image_ must stay declared before
// it.
Bitmap::Bitmap(Clip* parent, const QString& name, QImage image)
    : Clip(parent, name), image_(std::move(image)), size_(image_.size()) {
    setFlag(ItemHasNoContents, false);
}

Bitmap::Bitmap(Clip* parent, const QString& name, QByteArray encoded, QByteArray format, QSize size)
    : Clip(parent, name), encoded_(std::move(encoded)), format_(std::move(format)), size_(size) {
    setFlag(ItemHasNoContents, false);
}

const QImage& Bitmap::image() const {
    if (!encoded_.isEmpty()) {
        QBuffer buffer(&encoded_);
        QImageReader reader(&buffer, format_);
        reader.setAutoDetectImageFormat(false);
        // Read once before: a picture that now reads otherwise is not drawn at all.
        if (QImage read = reader.read(); read.size() == size_)
            image_ = std::move(read);
        // Dropped even when decoding failed: it is tried once, and later calls return the null
        // image.
        encoded_.clear();
    }
    return image_;
}

void Bitmap::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    p->drawImage(QPointF(0, 0), image());
}

} // namespace platform
