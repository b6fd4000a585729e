#include "platform/AppIdentity.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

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
