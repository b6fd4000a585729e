#include "platform/controls/Panel.h"
#include "platform/controls/Picture.h"
#include "platform/scene/Stage.h"
#include "support/ImageDifference.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

using platform::Clip;

namespace {

// What `item` paints on a screen of `logical` size at device pixel ratio `ratio`, placed by
// `t` in logical pixels; the picture has the device's own pixels.
QImage paintedAt(QGraphicsItem& item, QSize logical, double ratio, const QTransform& t) {
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setWorldTransform(t);
    item.paint(&p, nullptr, nullptr);
    p.end();
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace

// On a screen of ratio 2 or 3 a picture and a rounded panel are drawn from art rendered at the
// device's own resolution: the same pixels as on a screen of ratio 1 scaled as much, never a
// smaller rendering stretched.
TEST(DevicePixels, PicturesAndPanelsAreAsSharpAtEveryPixelRatio) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dot.svg"));
    QFile svg(path);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">)"
              R"(<circle cx="15" cy="15" r="13" fill="#204080"/></svg>)");
    svg.close();
    platform::VirtualClock clock;
    platform::Stage stage(clock);
    auto* root = new Clip(stage, "root");
    auto* dot = new platform::Picture(root, "dot", path);
    auto* card = new platform::Panel(root, "card", QRectF(0, 0, 60, 24), QColor(200, 60, 40), 7);
    // Upright (copied on whole pixels), and turned (drawn through the transform).
    const QTransform placements[] = {QTransform::fromTranslate(5, 7).scale(0.75, 0.75),
                                     QTransform::fromTranslate(40, 10).rotate(20)};
    const std::pair<const char*, QGraphicsItem*> items[] = {{"picture", dot}, {"panel", card}};
    for (const auto& [name, item] : items)
        for (const QTransform& t : placements)
            for (const double ratio : {2.0, 3.0}) {
                const QImage dense = paintedAt(*item, {80, 60}, ratio, t);
                const QImage scaled = paintedAt(*item, QSize(80, 60) * ratio, 1,
                                                t * QTransform::fromScale(ratio, ratio));
                EXPECT_LE(largestDifference(dense, scaled), 2)
                    << name << " at ratio " << ratio << (t.isRotating() ? ", turned" : ", upright");
            }
}
