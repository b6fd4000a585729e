#include "platform/controls/Backdrop.h"
#include "platform/controls/Panel.h"
#include "platform/drawing/Art.h"
#include "platform/scene/Stage.h"
#include "platform/scene/StageView.h"
#include "support/ImageDifference.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

using platform::Clip;
using platform::Picture;

namespace {

// The home screen's lower layers: the backdrop, and the bezel in a clip that fades, either
// drawn into the backdrop or each drawn on its own.
struct Layers {
    explicit Layers(bool composed) {
        if (composed) {
            auto* b = new platform::Backdrop(root, "background", "background");
            backdrop = b;
            face = new Clip(root, "bg");
            bezel = new Picture(face, "ghiera", "ghiera");
            b->compose(bezel);
        } else {
            backdrop = new Picture(root, "background", "background");
            face = new Clip(root, "bg");
            bezel = new Picture(face, "ghiera", "ghiera");
        }
        face->setPos(240, 245);
    }
    QImage paint(QSize screen) {
        platform::StageView view(stage, screen);
        view.setVisibleArea(QRectF(0, 0, 480, 800));
        view.show();
        QCoreApplication::processEvents();
        QImage frame(screen, QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter p(&frame);
        view.render(&p, QRectF(), view.viewport()->rect());
        return frame;
    }

    platform::VirtualClock clock;
    platform::Stage stage{clock};
    Clip* root = new Clip(stage, "root");
    Picture* backdrop;
    Clip* face;
    Picture* bezel;
};

} // namespace

TEST(Backdrop, ShowsWhatItsLayersDrawnApartShow) {
    for (const QSize screen : {QSize(480, 800), QSize(1080, 1920), QSize(240, 400)}) {
        Layers apart(false), composed(true);
        const QImage expected = apart.paint(screen);
        const QImage shown = composed.paint(screen);
        ASSERT_EQ(shown.size(), expected.size());
        EXPECT_LE(largestDifference(shown, expected), 1) << screen.width();
        EXPECT_TRUE(static_cast<platform::Backdrop*>(composed.backdrop)->composes(composed.bezel));
    }
}

// While the bezel fades it draws itself over the backdrop, as it would alone; at full
// opacity it is part of the backdrop's picture again, and a hidden backdrop holds nothing.
TEST(Backdrop, ALayerThatFadesOrAHiddenBackdropDrawsApart) {
    Layers apart(false), composed(true);
    auto* backdrop = static_cast<platform::Backdrop*>(composed.backdrop);
    for (Layers* l : {&apart, &composed})
        l->face->setAlpha(0.4);
    EXPECT_LE(largestDifference(composed.paint({480, 800}), apart.paint({480, 800})), 1);
    EXPECT_FALSE(backdrop->composes(composed.bezel));
    for (Layers* l : {&apart, &composed})
        l->face->setAlpha(1);
    EXPECT_LE(largestDifference(composed.paint({480, 800}), apart.paint({480, 800})), 1);
    EXPECT_TRUE(backdrop->composes(composed.bezel));
    backdrop->setVisible(false);
    EXPECT_FALSE(backdrop->composes(composed.bezel));
}

// A panel that covers the backdrop when open: the screen is the same, pixel for pixel, as
// when the backdrop is copied whole under it, wherever the panel stands and however it is
// shown (faded, hidden, cut by a clip that holds it).
TEST(Backdrop, WhatAnOpaquePanelCoversLooksTheSameWhereverThePanelIs) {
    struct Case {
        const char* what;
        double y;
        double alpha;
        bool visible;
        bool clipped;
    };
    const Case cases[] = {{"open", 500, 1, true, false},
                          {"half way down", 700, 1, true, false},
                          {"pulled up", 120, 1, true, false},
                          {"fading", 500, 0.5, true, false},
                          {"hidden", 500, 1, false, false},
                          {"clipped", 500, 1, true, true},
                          {"closed, below the screen", 860, 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layers plain(true), covered(true);
        for (Layers* l : {&plain, &covered}) {
            // A clip smaller than the panel: what it cuts away shows the backdrop.
            Clip* holder = c.clipped ? new platform::Panel(l->root, "holder",
                                                           QRectF(0, 0, 480, 150), Qt::NoBrush, 0)
                                     : new Clip(l->root, "holder");
            if (c.clipped)
                holder->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
            holder->setY(c.y);
            auto* panel = new Picture(holder, "case", "socialPanel");
            panel->setVisible(c.visible);
            holder->setAlpha(c.alpha);
            if (l == &covered)
                static_cast<platform::Backdrop*>(l->backdrop)->coverWith(panel);
        }
        for (const QSize screen : {QSize(480, 800), QSize(1080, 1920)})
            EXPECT_EQ(largestDifference(covered.paint(screen), plain.paint(screen)), 0)
                << screen.width();
    }
}

// What a picture surely hides: only opaque pixels, most of a panel, nothing of an outline.
TEST(Art, TheOpaqueAreaOfAPictureHoldsOnlyOpaquePixels) {
    platform::Art& art = platform::Art::shared();
    for (const double scale : {1.0, 2.242}) {
        const QImage panel = art.pixmap("socialPanel", {}, scale).toImage();
        const QRect area = art.opaqueArea("socialPanel", {}, scale);
        ASSERT_FALSE(area.isEmpty()) << scale;
        EXPECT_TRUE(panel.rect().contains(area));
        EXPECT_GT(area.width() * area.height(), panel.width() * panel.height() * 3 / 4);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ASSERT_EQ(qAlpha(panel.pixel(x, y)), 255) << x << "," << y;
        EXPECT_TRUE(art.opaqueArea("dropOutline", {}, scale).isEmpty()); // an outline hides nothing
    }
}
