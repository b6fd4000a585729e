#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// The device's sheet for sharing a picture with other apps.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Offers the image file at `file` to the user's apps under the given title; false when it
    // could not be offered.
    virtual bool shareImage(const QUrl& file, const QString& title) = 0;
};

} // namespace platform
