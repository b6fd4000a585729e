#pragma once

#include <QByteArray>

namespace platform::JpegCheck {

// Whether the bytes begin as a JPEG does.
bool looksLikeJpeg(const QByteArray& bytes);

// Whether a JPEG decodes whole: libjpeg reads every scan, at an eighth of the size, and neither
// fails nor reports data that ends early, is damaged or is no scan it can decode. Qt's reader
// only warns of these and fills the rows it could not read with grey.
bool decodesWhole(const QByteArray& bytes);

} // namespace platform::JpegCheck
