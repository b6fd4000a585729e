// What the app relies on in the art: every file loads in QtSvg with its origin where the layout
// expects it, the clips carry their frame labels in order, and the pictures differ where the app
// uses them to tell things apart.

#include "ArtBook.h"
#include "SvgFrames.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

// ADD_FAILURE marks the running test as failed without stopping it, so the caller goes on with an
// empty array.
QByteArray source(const QString& name) {
    QFile file(QStringLiteral(":/art/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing art " << file.fileName().toStdString();
        return {};
    }
    return file.readAll();
}

// Draws a frame (or, with an empty frame, the whole file) with its origin at `origin` pixels.
QImage draw(ArtBook& art, const QString& name, const QString& frame, QSize size, QPointF origin,
            qreal scale, QColor ground = Qt::transparent) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the ground must be filled before drawing.
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (frame.isEmpty())
        art.drawFile(p, name, origin, 0, scale);
    else
        art.drawFrame(p, name, frame, origin, scale);
    return image;
}

// Share of pixels that differ clearly between two images of one size.
double differingShare(const QImage& a, const QImage& b) {
    // The second image is read at the first one's coordinates, so both must have the same size.
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // Takes the largest difference among red, green and blue. Alpha is not compared, so
            // callers draw on an opaque ground.
            const int d = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                    std::abs(p.blue() - q.blue())});
            // The comparison adds 1 or 0. A difference of 48 does not count, one of 49 does.
            differing += d > 48;
        }
    return double(differing) / (a.width() * a.height());
}

// The order matters: the list is compared as a whole with the ids found in the clip, so a missing,
// extra or swapped label fails.
const QStringList conditionLabels = {"neutral",
                                     "sunny",
                                     "partly_cloudy",
                                     "cloudy",
                                     "m_cloudy",
                                     "hazy",
                                     "fog",
                                     "smoke",
                                     "p_c_rain",
                                     "rainy",
                                     "showers",
                                     "drizzle",
                                     "fair_drizzle",
                                     "freezing_rain",
                                     "sleet",
                                     "rainy_snow",
                                     "snow",
                                     "p_c_snow",
                                     "m_c_snow",
                                     "snow_shower",
                                     "flurries",
                                     "blowing_snow",
                                     "winter_snow_watch",
                                     "blizzard",
                                     "change_storm",
                                     "thunder_storm",
                                     "tstorm_rain",
                                     "wind"};

// Callers place pictures by their origin, so a shifted view box would move the art even though the
// file still loads.
TEST(Art, everyFileLoadsWithTheViewBoxItsOriginNeeds) {
    struct File {
        const char* name;
        QRectF viewBox;
    };
    // Each box is x, y, width, height, which fixes where the origin lies: the middle for "ghiera",
    // the top centre for "mercurio", the top left corner for "bgInit". The background reaches 100
    // units past the sides and 200 past the top and bottom of the 480 x 800 design.
    const File files[] = {
        {"background", {-100, -200, 680, 1200}}, {"ghiera", {-240, -240, 480, 480}},
        {"condition", {-50, -50, 100, 100}},     {"meteoWindow", {-128, -52, 256, 104}},
        {"daySett", {-48, -48, 96, 96}},         {"dayMC", {-44, -30, 88, 60}},
        {"mercurio", {-7, 0, 14, 420}},          {"bgInit", {0, 0, 480, 76}},
        {"loadingThin", {-102, -3, 204, 6}},     {"shareTool", {-23, -23, 46, 46}},
    };
    ArtBook art;
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        QSvgRenderer* svg = art.renderer(QString::fromLatin1(f.name));
        // An assertion that ends the test, because the next line dereferences the pointer.
        ASSERT_NE(svg, nullptr) << art.errors().join("; ").toStdString();
        EXPECT_EQ(svg->viewBoxF(), f.viewBox);
    }
    // Pictures placed by their centre or pivot only need the origin inside their viewBox.
    for (const char* name :
         {"lO", "lM", "lS", "lancetta", "termometro", "drop", "dropOutline", "refreshEL",
          "loadingC0", "loadingC1", "loadingC2", "loadingC3", "logo"}) {
        SCOPED_TRACE(name);
        QSvgRenderer* svg = art.renderer(QString::fromLatin1(name));
        ASSERT_NE(svg, nullptr) << art.errors().join("; ").toStdString();
        // The edge counts as inside, so an origin on the border of the view box passes.
        EXPECT_TRUE(svg->viewBoxF().contains(QPointF(0, 0)));
    }
}

// A plain search for the opening characters of each tag, so a match inside an XML comment fails as
// well.
TEST(Art, usesNothingQtSvgWouldSilentlyDrop) {
    // QtSvg implements SVG Tiny: these would simply not be drawn in the app.
    const QStringList unsupported = {"<filter",   "<mask",  "<text",          "<style",  "<marker",
                                     "<clipPath", "<image", "<foreignObject", "<pattern"};
    const QStringList files = QDir(QStringLiteral(":/art")).entryList({"*.svg"});
    // The 10 files with exact boxes and the 13 with only an origin check make 23. Without this
    // line an empty folder would pass, as the loop would not run.
    ASSERT_GE(files.size(), 23);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // Cuts off ".svg", which source() adds again: "drop.svg" becomes "drop".
        const QByteArray text = source(file.chopped(4));
        for (const QString& tag : unsupported)
            EXPECT_FALSE(text.contains(tag.toLatin1())) << tag.toStdString();
        EXPECT_TRUE(QSvgRenderer(text).isValid());
    }
}

// Checks each clip twice: SvgFrames gives the labels and their order from the XML, and the
// renderer must know each label as an element it can look up.
TEST(Art, clipsCarryTheirFrameLabelsInOrder) {
    struct Clip {
        const char* name;
        QStringList frames;
    };
    QStringList thin;
    // The names count from 1: f1 to f12.
    for (int k = 1; k <= 12; ++k)
        thin << QStringLiteral("f%1").arg(k);
    const Clip clips[] = {{"condition", conditionLabels},
                          {"shareTool", {"rest", "inactive", "active"}},
                          {"loadingThin", thin}};
    ArtBook art;
    for (const Clip& c : clips) {
        SCOPED_TRACE(c.name);
        QString error;
        // List equality covers the order and the number of frames, which elementExists alone would
        // not.
        EXPECT_EQ(SvgFrames::ids(source(QString::fromLatin1(c.name)), &error), c.frames);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        QSvgRenderer* svg = art.renderer(QString::fromLatin1(c.name));
        ASSERT_NE(svg, nullptr);
        for (const QString& frame : c.frames)
            EXPECT_TRUE(svg->elementExists(frame)) << frame.toStdString();
    }
}

TEST(Art, conditionFramesFillTheirBoxAroundTheOrigin) {
    ArtBook art;
    QSvgRenderer* svg = art.renderer(QStringLiteral("condition"));
    ASSERT_NE(svg, nullptr);
    // The same box as the clip's view box, so no frame may reach outside the picture.
    const QRectF box(-50, -50, 100, 100);
    for (const QString& label : conditionLabels) {
        SCOPED_TRACE(label.toStdString());
        const QRectF bounds = svg->boundsOnElement(label);
        EXPECT_TRUE(box.contains(bounds))
            << bounds.x() << " " << bounds.y() << " " << bounds.width() << " " << bounds.height();
        // Only the longer side counts, so wide or tall pictures pass: 80 x 30 is accepted, 60 x 60
        // is not.
        EXPECT_GE(std::max(bounds.width(), bounds.height()), 70);
        // The centre may stray 12 units in a straight line: (5, 10) is 11.2 away and passes, (10,
        // 10) is 14.1 away and fails.
        EXPECT_LE(QLineF(bounds.center(), QPointF(0, 0)).length(), 12);
    }
}

TEST(Art, everyConditionPictureIsDistinctAtTheSmallestSizeInUse) {
    // 30 units is how small a list row draws an icon; two frames that look alike there would
    // show two kinds of weather as one. Compared on both grounds the pictures are seen on.
    ArtBook art;
    // The same values as SheetStyle's dial and page colours, written out here, so a change there
    // must be repeated.
    for (const QColor ground : {QColor(0xf6, 0xf1, 0xe6), QColor(0x14, 0x1b, 0x36)}) {
        std::vector<QImage> images;
        // The pictures are 100 units wide, so a scale of 0.3 fills the 30 pixels with the origin
        // in the middle.
        for (const QString& label : conditionLabels)
            images.push_back(draw(art, "condition", label, {30, 30}, {15, 15}, 0.3, ground));
        // Checked before comparing: frames that drew nothing would look alike, and the failures
        // below would hide the real cause.
        ASSERT_TRUE(art.errors().isEmpty()) << art.errors().join("; ").toStdString();
        // Starting j after i takes each pair once: 28 labels make 378 pairs on each ground. Of 900
        // pixels, 0.035 is 31.5, so at least 32 must differ clearly.
        for (size_t i = 0; i < images.size(); ++i)
            for (size_t j = i + 1; j < images.size(); ++j)
                EXPECT_GT(differingShare(images[i], images[j]), 0.035)
                    << conditionLabels[int(i)].toStdString() << " vs "
                    << conditionLabels[int(j)].toStdString();
    }
}

TEST(Art, animationFramesEachShowADifferentStep) {
    ArtBook art;
    QImage previous;
    for (int k = 1; k <= 12; ++k) {
        // Size and origin match the clip's view box at one pixel per unit. Of its 1224 pixels at
        // least 13 must change from one frame to the next.
        const QImage frame = draw(art, "loadingThin", QStringLiteral("f%1").arg(k), {204, 6},
                                  {102, 3}, 1, Qt::white);
        // f1 has no predecessor, so the comparisons start at f1 against f2.
        if (!previous.isNull()) {
            EXPECT_GT(differingShare(previous, frame), 0.01) << "f" << k - 1 << " vs f" << k;
        }
        previous = frame;
    }
    // White ground, because differingShare does not look at alpha. A share above 0.1 means at
    // least 212 of the 2116 pixels.
    const QImage rest = draw(art, "shareTool", "rest", {46, 46}, {23, 23}, 1, Qt::white);
    const QImage inactive = draw(art, "shareTool", "inactive", {46, 46}, {23, 23}, 1, Qt::white);
    const QImage active = draw(art, "shareTool", "active", {46, 46}, {23, 23}, 1, Qt::white);
    EXPECT_GT(differingShare(rest, inactive), 0.1);
    EXPECT_GT(differingShare(inactive, active), 0.1);
}

// Rotation turns a hand about its origin, so the drawn shape must cover that point and rise
// straight from it at angle 0.
TEST(Art, handsPivotOnTheOriginAndPointUpToTheirLength) {
    struct Hand {
        const char* name;
        int length; // from the pivot to the tip, straight up
    };
    const Hand hands[] = {{"lO", 112}, {"lM", 176}, {"lS", 196}, {"lancetta", 26}};
    ArtBook art;
    for (const Hand& h : hands) {
        SCOPED_TRACE(h.name);
        // Origin at (50, 250) in a picture 100 x 300: one pixel per unit.
        const QImage image = draw(art, h.name, {}, {100, 300}, {50, 250}, 1);
        // Without the picture the pixel checks below would fail too and say less about the cause.
        ASSERT_TRUE(art.errors().isEmpty()) << art.errors().join("; ").toStdString();
        EXPECT_GT(qAlpha(image.pixel(50, 250)), 200) << "nothing on the pivot";
        // Stays -1 when nothing is drawn, which gives a length of 251 and fails for each hand.
        int top = -1;
        // Scans down from the top and stops after the first row with a visible pixel; x is then
        // that row's leftmost one. The alpha limit of 60 skips faint smoothed edges.
        for (int y = 0; y < image.height() && top < 0; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 60) {
                    top = y;
                    EXPECT_NEAR(x, 50, 2) << "the tip is not straight above the pivot";
                    break;
                }
        // For "lO", 112 long, the top row may be 136 to 140.
        EXPECT_NEAR(250 - top, h.length, 2);
    }
}

// The missing file and the missing frame are each asked for twice, in four calls, yet two errors
// are expected. The painted image must stay untouched.
TEST(ArtBook, reportsMissingFilesAndFramesOnceAndDrawsNothingForThem) {
    ArtBook art;
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    EXPECT_EQ(art.renderer("no-such-picture"), nullptr);
    art.drawFile(p, "no-such-picture", {5, 5});
    art.drawFrame(p, "condition", "no_such_frame", {5, 5});
    art.drawFrame(p, "condition", "no_such_frame", {5, 5});
    // Painting has to end before the image is compared.
    p.end();
    EXPECT_EQ(art.errors().size(), 2) << art.errors().join("; ").toStdString();
    // Compares pixels with a fresh transparent image of the same size and format.
    EXPECT_EQ(image, [] {
        QImage blank(10, 10, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        return blank;
    }());
    // Comes after the error count, so whatever this call reports is not part of it.
    EXPECT_TRUE(art.frames("no-such-picture").isEmpty());
}

} // namespace
