#include "platform/drawing/AppIdentity.h"

#include "platform/drawing/Art.h"
#include "platform/drawing/PoolPainting.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>

namespace platform::AppIdentity {

namespace {

// Draws the icon only when a size is asked for: the window system asks once, when a window
// is shown, and never on the offscreen platform, so start-up does not pay for every size.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        if (renderer().isValid())
            renderer().render(painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // An X window is given its icon twice as it is shown: the second time is a copy.
        for (const QPixmap& drawn : drawn_)
            if (drawn.size() == size)
                return drawn;
        QPixmap pixmap;
        if (size.width() < largestOffered && size.height() < largestOffered) {
            // The smaller sizes are the largest one scaled down: each drawing of the art costs
            // far more than a scaling, and every size is asked for as a window opens.
            pixmap = this->pixmap(QSize(largestOffered, largestOffered), mode, state)
                         .scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        } else {
            // Through the art, so that a later start copies it from the pictures kept then.
            QImage image;
            if (const QRectF box = Art::shared().bounds(path_); !box.isEmpty())
                image = Art::shared().image(path_, {}, size.width() / box.width());
            if (image.size() != size) {
                // A size the picture's shape does not fill: stretched to it, as a rectangle
                // asked of paint() is.
                image = QImage(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                renderer(); // made here: it belongs to the GUI thread, which uses it too
                paintInPool([&] {
                    QPainter p(&image);
                    p.setRenderHint(QPainter::Antialiasing);
                    paint(&p, QRect(QPoint(), size), mode, state);
                });
            }
            pixmap = QPixmap::fromImage(std::move(image));
        }
        if (size.width() <= largestOffered)
            drawn_ << pixmap;
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        if (!Art::shared().exists(path_))
            return {};
        // What docks and window lists show; every size offered is drawn when a window opens,
        // and a larger one costs more than all of these together.
        QList<QSize> sizes;
        for (const int side : {16, 24, 32, 48, 64, largestOffered})
            sizes << QSize(side, side);
        return sizes;
    }

    // Whether the picture is there, as the art says, so that nothing is parsed for it when it
    // is kept.
    bool isNull() override { return !Art::shared().exists(path_); }
    QString key() const override { return QStringLiteral("BrevantSvgIconEngine"); }
    QIconEngine* clone() const override { return new SvgIconEngine(path_); }

private:
    QSvgRenderer& renderer() {
        if (!renderer_)
            renderer_ = std::make_unique<QSvgRenderer>(path_);
        return *renderer_;
    }

    static constexpr int largestOffered = 128;
    QString path_;
    std::unique_ptr<QSvgRenderer> renderer_;
    QList<QPixmap> drawn_;
};

} // namespace

QString desktopId() {
    return QStringLiteral(BREVANT_APP_ID);
}

QString displayName() {
    return QStringLiteral("Brevant");
}

void setNames() {
    QCoreApplication::setOrganizationName(QStringLiteral("brevant"));
    QCoreApplication::setApplicationName(QStringLiteral("brevant"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BREVANT_VERSION));
}

void setDesktopIdentity() {
    QGuiApplication::setApplicationDisplayName(displayName());
    // Wayland compositors and docks find the entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(desktopId());
}

void setIcon() {
    QGuiApplication::setWindowIcon(icon());
}

QIcon icon() {
    return QIcon(new SvgIconEngine(QStringLiteral(":/desktop/%1.svg").arg(desktopId())));
}

} // namespace platform::AppIdentity
