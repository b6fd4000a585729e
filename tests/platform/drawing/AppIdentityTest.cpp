#include "platform/drawing/AppIdentity.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The windows' icon comes from the picture compiled into the app, so an installed app shows
// it without the icon theme; its corners are transparent and its middle is the dial.
TEST(AppIdentity, IconIsDrawnFromTheEmbeddedPicture) {
    const QIcon icon = platform::AppIdentity::icon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 48, 256}) {
        const QImage image = icon.pixmap(size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
    }
}

// Drawn through the art (and so kept between runs), the icon has the pixels of its SVG drawn
// straight into the size asked for.
TEST(AppIdentity, TheIconHasThePixelsOfItsPicture) {
    for (const int size : {128, 256}) {
        QImage expected(size, size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QSvgRenderer svg(
                QStringLiteral(":/desktop/%1.svg").arg(platform::AppIdentity::desktopId()));
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            svg.render(&p, QRectF(0, 0, size, size));
        }
        const QImage shown = platform::AppIdentity::icon().pixmap(size).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, expected) << size;
    }
}
