/*
 * Checks how SVG files are outlined, indexed and drawn. ArtIndex reads a file into an outline of
 * its viewBox and frame ids, and writes outlines as lines of text that it reads back under a path
 * prefix; Art answers questions about a file and draws it whole, by frame or by part. The tests
 * tie these together by comparing the embedded index with the files themselves, embedded art with
 * copies outside it, and Art's pixels with those QSvgRenderer draws directly.
 */
#include "platform/drawing/Art.h"
#include "platform/drawing/ArtIndex.h"
#include "support/ImageDifference.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

using platform::Art;
using platform::ArtIndex;

namespace {

QByteArray read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return f.readAll();
}

// The filter leaves out the index file, which lies in the same folder, so the count is of pictures
// alone.
QStringList embeddedArt() {
    return QDir(QStringLiteral(":/art")).entryList({QStringLiteral("*.svg")}, QDir::Files);
}

std::string text(const std::optional<QRectF>& box) {
    if (!box)
        return "none";
    return QStringLiteral("%1 %2 %3 %4")
        .arg(box->x())
        .arg(box->y())
        .arg(box->width())
        .arg(box->height())
        .toStdString();
}

// An empty id shows as an empty place: b, a and an empty id give b|a|.
std::string text(const QStringList& frames) {
    return frames.join(QLatin1Char('|')).toStdString();
}

} // namespace

TEST(ArtIndex, OutlineHoldsTheRootViewBoxAndTheTopLevelGroupIds) {
    // Groups inside defs or another group, in a comment or in CDATA give no frame, nor does a
    // group without an id, but an id that is there and empty does.
    const struct {
        const char* what;
        QByteArray svg;
        std::optional<QRectF> viewBox;
        QStringList frames;
    } cases[] = {
        {"groups in order; nested, unnamed and other elements are no frames",
         R"(<?xml version="1.0"?><!-- <g id="comment"/> -->
            <svg xmlns="http://www.w3.org/2000/svg" viewBox="-10 -20.5 30 40">
            <defs><g id="inDefs"/></defs><g id="b"><g id="nested"/></g><rect id="r"/>
            <g/><g id="a"><![CDATA[<g id="cdata"/>]]></g><g id=""/></svg>)",
         QRectF(-10, -20.5, 30, 40),
         {"b", "a", ""}},
        {"commas and spaces between the numbers",
         R"(<svg viewBox=" 0,1 , 2 3 "/>)",
         QRectF(0, 1, 2, 3),
         {}},
        {"no viewBox", "<svg><g id='x'/></svg>", std::nullopt, {"x"}},
        {"three numbers", "<svg viewBox='0 0 10'/>", std::nullopt, {}},
        {"five numbers", "<svg viewBox='0 0 10 10 10'/>", std::nullopt, {}},
        {"a word", "<svg viewBox='0 0 ten 10'/>", std::nullopt, {}},
        {"not finite", "<svg viewBox='0 0 inf 10'/>", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto outline = ArtIndex::outline(c.svg);
        // A viewBox that cannot be read still leaves an outline, with no box; it takes a fault of
        // the document itself, tested next, to leave none.
        ASSERT_TRUE(outline) << c.what;
        EXPECT_EQ(text(outline->viewBox), text(c.viewBox)) << c.what;
        EXPECT_EQ(text(outline->frames), text(c.frames)) << c.what;
    }
}

// The whole file is read, skipped elements too: a fault anywhere makes it no picture.
TEST(ArtIndex, ADocumentThatIsNotWellFormedSvgHasNoOutline) {
    // The html case is well formed and fails by its root element alone; the others are faults of
    // the XML, some met only after the viewBox and a group id have gone by.
    for (const char* svg : {
             "",
             "not markup",
             "<html><g id='a'/></html>",
             "<svg viewBox='0 0 1 1'><g id='a'>",
             "<svg viewBox='0 0 1 1'><g id='a'><rect></g></svg>",
             "<svg viewBox='0 0 1 1'><g id='a' x='1' x='2'/></svg>",
             "<svg viewBox='0 0 1 1'><g id='a'>&undefined;</g></svg>",
         })
        EXPECT_FALSE(ArtIndex::outline(svg)) << svg;
}

TEST(ArtIndex, EntriesReadBackAsTheyWereWritten) {
    // These cover what a lossy text form would spoil: thirds and very small or large numbers, a
    // missing box, empty ids first and last, letters beyond ASCII, and bounds for only some of the
    // frames.
    const QList<ArtIndex::Entry> entries = {
        {"plain.svg", {QRectF(0, 0, 480, 800), {"off", "on"}, {}}},
        {"fractions.svg", {QRectF(-1.0 / 3, 2e-7, 1e9 + 0.5, 0.1), {}, {}}},
        {"no box.svg", {std::nullopt, {"only"}, {}}},
        {"empty id.svg", {QRectF(1, 2, 3, 4), {"", "b", ""}, {}}},
        {"ünïcode.svg", {std::nullopt, {"città", "ساعة"}, {}}},
        {"bounds.svg",
         {QRectF(0, 0, 10, 10),
          {"a", "b", "c"},
          {{"a", QRectF(-1.0 / 3, 0.5, 2, 1e-9)}, {"c", QRectF(1, 2, 3, 4)}}}},
    };
    const QHash<QString, ArtIndex::Outline> back =
        ArtIndex::decode(ArtIndex::encode(entries), ":/art/");
    EXPECT_EQ(back.size(), entries.size());
    for (const auto& [name, outline] : entries) {
        ASSERT_TRUE(back.contains(":/art/" + name)) << name.toStdString();
        EXPECT_TRUE(back[":/art/" + name] == outline) << name.toStdString();
    }
}

TEST(ArtIndex, WhatALineCannotHoldOrALineThatIsNotWholeIsLeftOut) {
    const ArtIndex::Entry good{"good.svg", {QRectF(0, 0, 1, 1), {"a"}, {}}};
    // A tab parts the fields and a newline ends the line, so neither can stand in a name or id. A
    // space may stand in a name, as in "no box.svg" above, but not in an id, where it would part
    // the id from its bounds.
    for (const ArtIndex::Entry& bad : QList<ArtIndex::Entry>{
             {"", {}},
             {"tab\t.svg", {}},
             {"line\n.svg", {}},
             {"frame.svg", {std::nullopt, {"a\tb"}, {}}},
             {"frame.svg", {std::nullopt, {"a\rb"}, {}}},
             {"frame.svg", {std::nullopt, {"a b"}, {}}},
         }) {
        EXPECT_FALSE(ArtIndex::encodable(bad));
        EXPECT_EQ(ArtIndex::encode({bad, good}), ArtIndex::encode({good}));
    }
    const QByteArray goodLine = ArtIndex::encode({good});
    // The rules broken here: a name that is not empty, a tab after it, exactly four finite numbers
    // with no space behind them, and the same four for a frame's bounds once a space follows its
    // id.
    for (const QByteArray& bad : QList<QByteArray>{
             "no-fields.svg\n",
             "\t0 0 1 1\n",
             "three.svg\t0 0 1\n",
             "five.svg\t0 0 1 1 1\n",
             "space.svg\t0 0 1 1 \n",
             "word.svg\t0 0 one 1\n",
             "infinite.svg\t0 0 inf 1\n",
             "bounds.svg\t0 0 1 1\ta 0 0 1\n",
             "bounds.svg\t0 0 1 1\ta 0 0 one 1\n",
             "bounds.svg\t0 0 1 1\ta \n",
             "\n",
         }) {
        // With the bad line on both sides, the good one is found only if decoding passes over a
        // bad line and goes on, and a later bad line does not undo it.
        const auto entries = ArtIndex::decode(bad + goodLine + bad);
        EXPECT_EQ(entries.keys(), QStringList{"good.svg"}) << bad.toStdString();
    }
    // chopped(1) takes only the newline. The fields are all there, but without it the last one
    // cannot be known to be whole.
    EXPECT_TRUE(ArtIndex::decode(goodLine.chopped(1)).isEmpty()) << "a line cut short";
    EXPECT_TRUE(ArtIndex::decode({}).isEmpty());
}

// The index built with the app says of every embedded file what reading the file says.
TEST(ArtIndex, TheEmbeddedIndexMatchesTheEmbeddedArt) {
    const QHash<QString, ArtIndex::Outline> index =
        ArtIndex::decode(read(QStringLiteral(":/art/index")), QStringLiteral(":/art/"));
    const QStringList files = embeddedArt();
    ASSERT_FALSE(files.isEmpty());
    // Together with the contains check for each file, this shows that the index has no entry
    // without a file.
    EXPECT_EQ(index.size(), files.size());
    for (const QString& file : files) {
        const QString path = ":/art/" + file;
        const auto outline = ArtIndex::outline(read(path));
        ASSERT_TRUE(outline) << file.toStdString();
        ASSERT_TRUE(index.contains(path)) << file.toStdString();
        EXPECT_EQ(text(index[path].viewBox), text(outline->viewBox)) << file.toStdString();
        EXPECT_EQ(text(index[path].frames), text(outline->frames)) << file.toStdString();
    }
}

// A file from the index, read only once drawn, answers as the same file read by its path.
TEST(Art, EmbeddedArtAnswersAsTheSameFileOutsideTheIndex) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Art embedded, outside;
    for (const QString& file : embeddedArt()) {
        // chopped(4) takes off ".svg": embedded art is asked for by its bare name, check for
        // check.svg, and the copy by its full path.
        const QString name = file.chopped(4), copy = dir.filePath(file);
        ASSERT_TRUE(QFile::copy(":/art/" + file, copy));
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(embedded.exists(name));
        EXPECT_TRUE(outside.exists(copy));
        EXPECT_EQ(embedded.frames(name), outside.frames(copy));
        EXPECT_EQ(embedded.bounds(name), outside.bounds(copy));
        // Every frame: the build's index gives their bounds without parsing the file.
        for (const QString& frame : embedded.frames(name))
            EXPECT_EQ(embedded.bounds(name, frame), outside.bounds(copy, frame))
                << frame.toStdString();
    }
    const std::pair<QString, QString> drawn[] = {
        {"check", "on"}, {"ghiera", {}}, {"condition", "sunny"}};
    for (const auto& [name, element] : drawn) {
        const QImage a = embedded.image(name, element, 1.5);
        // Two null images are equal, so the comparison below proves nothing unless this holds.
        EXPECT_FALSE(a.isNull()) << name.toStdString();
        EXPECT_EQ(a, outside.image(dir.filePath(name + ".svg"), element, 1.5))
            << name.toStdString();
    }
}

TEST(Art, AFileThatIsNoPictureIsNotThereAndDrawsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& name, const QByteArray& data) {
        // The file closes as f goes out of scope, so the data is written out before Art opens it.
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(data) == data.size());
        return f.fileName();
    };
    // The viewBox is 10 by 10 but frame a holds only a 4 by 4 square, so its bounds are the
    // square's, and at scale 2 it is 8 by 8 pixels. The empty group b is a frame all the same.
    const QString good =
        write("good.svg", "<svg xmlns='http://www.w3.org/2000/svg' "
                          "viewBox='-5 -5 10 10'><g id='a'><rect x='-5' y='-5' "
                          "width='4' height='4' fill='red'/></g><g id='b'/></svg>");
    Art art;
    EXPECT_TRUE(art.exists(good));
    EXPECT_EQ(art.frames(good), (QStringList{"a", "b"}));
    EXPECT_EQ(art.bounds(good), QRectF(-5, -5, 10, 10));
    EXPECT_EQ(art.bounds(good, "a"), QRectF(-5, -5, 4, 4));
    EXPECT_EQ(art.image(good, "a", 2).size(), QSize(8, 8));

    // The cut and mismatched files have a good viewBox and a group id before the fault, yet
    // neither may show in the answers.
    for (const QString& bad : {
             write("empty.svg", ""),
             write("cut.svg", "<svg viewBox='0 0 10 10'><g id='a'><rect/>"),
             write("mismatched.svg", "<svg viewBox='0 0 10 10'><g id='a'><rect></g></svg>"),
             write("html.svg", "<html><g id='a'/></html>"),
             dir.filePath("missing.svg"),
             QStringLiteral("noSuchArt"),
         }) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(art.exists(bad));
        EXPECT_TRUE(art.frames(bad).isEmpty());
        EXPECT_TRUE(art.bounds(bad).isEmpty());
        EXPECT_TRUE(art.bounds(bad, "a").isEmpty());
        EXPECT_TRUE(art.image(bad, {}, 1).isNull());
        EXPECT_TRUE(art.pixmap(bad, "a", 1).isNull());
    }
}

// A part is drawn on its own, at its place in the picture: squares on whole pixels show a part
// put a pixel off; the gradient may step a level apart.
TEST(Art, APartHasThePixelsOfThePictureAtItsPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("squares.svg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The viewBox starts at -20, -10, so a part placed without regard to that origin would come
    // out shifted.
    f.write(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-20 -10 40 30">
        <defs><linearGradient id="g" x1="0" y1="-10" x2="0" y2="20" gradientUnits="userSpaceOnUse">
        <stop offset="0" stop-color="#102030"/><stop offset="1" stop-color="#c0a080"/>
        </linearGradient></defs>
        <rect x="-20" y="-10" width="40" height="30" fill="url(#g)"/>
        <g id="squares"><rect x="-17" y="-7" width="5" height="4" fill="#f00"/>
        <rect x="3" y="2" width="1" height="1" fill="#0f0"/>
        <rect x="10" y="11" width="7" height="6" fill="#00f" fill-opacity="0.5"/></g></svg>)svg");
    f.close();
    QSvgRenderer svg(path);
    // The picture as drawn straight from the file, at the scale's whole pixel size.
    const auto drawn = [&](const QString& element, QSize size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (element.isEmpty())
            svg.render(&p, QRectF(QPointF(0, 0), size));
        else
            svg.render(&p, element, QRectF(QPointF(0, 0), size));
        return image;
    };
    Art art;
    // Whole scales keep the squares' edges on whole pixels, so that no edge is blurred.
    for (const double scale : {1.0, 2.0, 3.0}) {
        const QImage whole = drawn({}, art.pixelSize(path, {}, scale));
        ASSERT_EQ(whole.size(), QSize(40, 30) * scale);
        const QRect inside(QPoint(0, 0), whole.size());
        for (const QRect part : {QRect(0, 7, 40 * scale, 11), QRect(5, 3, 9, 13),
                                 QRect(QPoint(1, 1), whole.size() - QSize(2, 2)), inside}) {
            SCOPED_TRACE(QStringLiteral("scale %1, part %2,%3 %4x%5")
                             .arg(scale)
                             .arg(part.x())
                             .arg(part.y())
                             .arg(part.width())
                             .arg(part.height())
                             .toStdString());
            const QImage image = art.image(path, {}, scale, part);
            ASSERT_EQ(image.size(), part.size());
            EXPECT_LE(largestDifference(image, whole.copy(part)), 1);
        }
        // What lies outside the picture is left out of the part, or is no part at all.
        const QRect over(whole.width() - 4, -3, 10, 8);
        // At scale 1, over is 10 by 8 at (36, -3); within the 40 by 30 picture only 4 by 5 at (36,
        // 0) remains, and the image is compared with that.
        EXPECT_LE(largestDifference(art.image(path, {}, scale, over), whole.copy(over & inside)),
                  1);
        // This part starts at the column just past the right edge; the next one ends at -2, before
        // the top left pixel.
        EXPECT_TRUE(art.image(path, {}, scale, QRect(whole.width(), 0, 5, 5)).isNull());
        EXPECT_TRUE(art.image(path, {}, scale, QRect(-6, -6, 5, 5)).isNull());
        // A frame's part is placed within the frame's own picture.
        const QImage frame = drawn("squares", art.pixelSize(path, "squares", scale));
        // At scale 1 the squares span 34 by 24, from -17 to 17 and from -7 to 17, so this part is
        // 31 by 12 and stays inside the frame.
        const QRect inFrame(2, 1, frame.width() - 3, frame.height() / 2);
        EXPECT_LE(
            largestDifference(art.image(path, "squares", scale, inFrame), frame.copy(inFrame)), 1);
    }
    // A large picture lies in a buffer of the app's own, drawn afresh or cut from the kept
    // picture, whose very pixels a part cut from it has, after the kept one is let go too.
    const double large = 8;
    const QImage whole = drawn({}, art.pixelSize(path, {}, large));
    const QRect part(3, 17, whole.width() - 40, whole.height() - 20);
    EXPECT_LE(largestDifference(art.image(path, {}, large), whole), 1);
    EXPECT_LE(largestDifference(art.image(path, {}, large, part), whole.copy(part)), 1);
    const QImage kept = art.pixmap(path, {}, large).toImage();
    const QImage cut = art.image(path, {}, large, part);
    art.forget(path, {});
    // Equality is exact here, unlike above, because the part is copied from the kept pixels and
    // not drawn again.
    EXPECT_EQ(cut, kept.copy(part));
}
