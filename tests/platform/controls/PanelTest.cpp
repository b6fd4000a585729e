#include "platform/controls/Panel.h"
#include "platform/scene/Stage.h"
#include "support/ImageDifference.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>

namespace {

// A screen with something on it for a translucent fill to show.
QImage screenOf(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(20, 40, 90));
    sky.setColorAt(1, QColor(240, 200, 120));
    p.fillRect(image.rect(), sky);
    return image;
}

// That screen after `draw`, in the painter's state a view paints an item in: its device
// transform, its opacity and the part of the screen being repainted (empty: all of it).
template <typename Draw>
QImage paintedOver(QSize size, const QTransform& t, double opacity, const QRegion& exposed,
                   Draw&& draw) {
    QImage image = screenOf(size);
    QPainter p(&image);
    if (!exposed.isEmpty())
        p.setClipRegion(exposed);
    p.setOpacity(opacity);
    p.setRenderHint(QPainter::Antialiasing);
    p.setWorldTransform(t);
    draw(p);
    return image;
}

} // namespace

// A veil that reaches past the screen is filled as plain rows, with the pixels the shape
// itself gives, whatever the scale, the opacity or the part of the screen being painted.
TEST(Panel, AVeilPastTheScreenFillsItAsTheShapeDoes) {
    platform::VirtualClock clock;
    platform::Stage stage{clock};
    auto* root = new platform::Clip(stage, "root");
    const QRectF rect(-400, -600, 1280, 2000);
    const QColor tint(6, 9, 20, 185);
    auto* veil = new platform::Panel(root, "veil", rect, tint);
    struct Case {
        QSize screen;
        double scale, dx, dy, opacity;
        QRegion exposed; // empty: the whole screen
    };
    const Case cases[] = {
        {QSize(480, 800), 1, 0, 0, 1, {}},
        {QSize(1080, 1920), 2.25, 0.5, 0, 1, {}},
        {QSize(720, 1280), 1.5, 0.25, 0.75, 0.5,
         QRegion(10, 20, 300, 500) + QRegion(200, 900, 500, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        const QTransform t = QTransform::fromTranslate(c.dx, c.dy).scale(c.scale, c.scale);
        auto paint = [&](auto&& draw) {
            return paintedOver(c.screen, t, c.opacity, c.exposed, draw);
        };
        const QImage filled = paint([&](QPainter& p) { veil->paint(&p, nullptr, nullptr); });
        const QImage shape = paint([&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawRect(rect);
        });
        EXPECT_EQ(filled, shape);
    }
}

// A clip keeps the alpha it is given and draws it as the raster engine draws that opacity: a
// change that stays within one of the engine's 256 steps leaves the screen as it is, and so
// is not repainted.
TEST(Panel, AnAlphaKeepsItsValueAndRepaintsOnlyWhenItsPixelsChange) {
    platform::VirtualClock clock;
    platform::Stage stage{clock};
    auto* face = new platform::Clip(new platform::Clip(stage, "root"), "face");
    const QRectF shape(10.3, 10.6, 40, 30);
    const QColor ink(200, 30, 90);
    new platform::Panel(face, "dot", shape, ink, 8);
    const QSize size(64, 64);
    for (const double a : {0.0013, 0.5, 0.50195, 0.73, 0.999}) {
        SCOPED_TRACE(a);
        face->setAlpha(a);
        EXPECT_EQ(face->alpha(), a);
        QImage shown = screenOf(size);
        {
            QPainter p(&shown);
            p.setRenderHint(QPainter::Antialiasing);
            stage.scene().render(&p, QRectF(QPointF(), size), QRectF(QPointF(), size));
        }
        QImage exact = screenOf(size);
        {
            QPainter p(&exact);
            p.setOpacity(a);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawRoundedRect(shape, 8, 8);
        }
        EXPECT_EQ(largestDifference(shown, exact), 0);
    }

    int repaints = 0;
    QObject::connect(&stage.scene(), &QGraphicsScene::changed, [&] { ++repaints; });
    face->setAlpha(0.9990);
    QCoreApplication::processEvents();
    repaints = 0;
    face->setAlpha(0.9995); // the same step
    QCoreApplication::processEvents();
    EXPECT_EQ(repaints, 0);
    face->setAlpha(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(repaints, 1);
}

// A rounded shape is drawn from a picture of it kept for its device transform: it gives the
// pixels the shape drawn straight gives, turned or not, on a part of the screen, moved by
// whole pixels (the kept picture again) and faded (drawn as before).
TEST(Panel, ARoundedShapeFromItsKeptPictureShowsTheShapeItself) {
    platform::VirtualClock clock;
    platform::Stage stage{clock};
    const QRectF rect(-70, -22, 140, 44);
    const QColor accent(240, 90, 60);
    auto* pill = new platform::Panel(new platform::Clip(stage, "root"), "pill", rect, accent, 22);
    struct Case {
        QTransform t;
        double opacity;
        QRegion exposed; // empty: the whole screen
    };
    const QTransform scaled = QTransform::fromTranslate(200.4, 150.7).scale(2.25, 2.25);
    const Case cases[] = {
        {scaled, 1, {}},
        {scaled * QTransform::fromTranslate(-37, 52), 1, {}},
        {scaled, 1, QRegion(120, 90, 90, 40) + QRegion(230, 150, 100, 60)},
        {QTransform::fromTranslate(180.25, 160.5).rotate(33).scale(1.5, 1.5), 1, {}},
        {QTransform::fromTranslate(200, 150).rotate(90).scale(2, 2), 1, {}},
        {scaled, 0.6, {}},
    };
    const QSize size(400, 320);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t.dx());
        auto paint = [&](auto&& draw) {
            return paintedOver(size, c.t, c.opacity, c.exposed, draw);
        };
        const QImage kept = paint([&](QPainter& p) { pill->paint(&p, nullptr, nullptr); });
        const QImage shape = paint([&](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawRoundedRect(rect, 22, 22);
        });
        EXPECT_EQ(largestDifference(kept, shape), 0);
    }
}
