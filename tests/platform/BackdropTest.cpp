#include "platform/Backdrop.h"
#include "platform/Stage.h"
#include "platform/StageView.h"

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

// The largest difference of one channel between two pictures of the same size. Gradients
// drawn from a span that starts elsewhere may round a level apart.
int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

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
