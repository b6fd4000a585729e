/*
 * Loads the picture before touching the clipboard, so a remote address or an unreadable file
 * returns false and leaves the clipboard as it was.
 */
#include "platform/devices/DesktopShareSheet.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace platform {

bool DesktopShareSheet::shareImage(const QUrl& file, const QString&) {
    const QString path = file.toLocalFile();
    const QImage image(path);
    if (!file.isLocalFile() || image.isNull())
        return false;
    auto* data = new QMimeData;
    data->setUrls({file});
    data->setImageData(image);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    if (!headless_)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    return true;
}

} // namespace platform
