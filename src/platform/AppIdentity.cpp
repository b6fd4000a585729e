/*
 * Gives the application its names, version and icon. The desktop id names both the desktop entry
 * and the SVG resource, so the two must change together.
 */
#include "platform/AppIdentity.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace platform::AppIdentity {

QString desktopId() {
    return QStringLiteral(BREVANT_APP_ID);
}

QString displayName() {
    return QStringLiteral("Brevant");
}

void setNames() {
    // Qt builds the default QSettings and QStandardPaths locations from these names, so changing
    // them moves where stored data is looked for.
    QCoreApplication::setOrganizationName(QStringLiteral("brevant"));
    QCoreApplication::setApplicationName(QStringLiteral("brevant"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BREVANT_VERSION));
}

void setDesktopIdentity() {
    QGuiApplication::setApplicationDisplayName(displayName());
    // Wayland compositors and docks find the entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(desktopId());
    QGuiApplication::setWindowIcon(icon());
}

QIcon icon() {
    QSvgRenderer svg(QStringLiteral(":/desktop/%1.svg").arg(desktopId()));
    QIcon icon;
    // Without a readable SVG the caller gets a null icon.
    if (!svg.isValid())
        return icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, size, size));
        // The painter must finish before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace platform::AppIdentity
