#include "platform/drawing/ArtCache.h"
#include "platform/drawing/Art.h"
#include "platform/drawing/ArtAhead.h"
#include "platform/io/Clock.h"
#include "support/ImageDifference.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string_view>
#include <vector>

using platform::Art;
using platform::ArtAhead;
using platform::ArtCache;
using platform::VirtualClock;

namespace {

// A picture whose every pixel differs from its neighbours, half of it see-through.
QImage pattern(QSize size, QImage::Format format) {
    QImage img(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y,
                         qRgba(x * 7, y * 13, x ^ y,
                               format == QImage::Format_RGB32 ? 255
                               : x < size.width() / 2         ? 255
                                                              : 0));
    return img;
}

QImage buffer(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QStringList kept(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.art")}, QDir::Files);
}

QString onlyFile(const QString& folder) {
    const QStringList files = kept(folder);
    return files.size() == 1 ? folder + QLatin1Char('/') + files.front() : QString();
}

// A cache in a folder that it makes itself, on virtual time.
struct Kept {
    explicit Kept(qint64 maxBytes = qint64(64) << 20) : cache(folder, clock, maxBytes) {}
    // Whether a picture of that size is kept under key.
    bool holds(const QByteArray& key, QSize size) const {
        QImage into = buffer(size);
        return cache.read(key, into);
    }

    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/art");
    VirtualClock clock;
    ArtCache cache;
};

} // namespace

TEST(ArtCache, GivesAPictureBackOnlyForItsKeyAndSize) {
    Kept k;
    ArtCache& cache = k.cache;
    for (const QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        SCOPED_TRACE(format);
        const QByteArray key = "picture " + QByteArray::number(format);
        const QImage picture = pattern({37, 21}, format);
        cache.write(key, key, picture);
        QImage into = buffer(picture.size());
        ASSERT_TRUE(cache.read(key, into));
        EXPECT_EQ(into.format(), format);
        EXPECT_EQ(into, picture);
        // Rows that do not follow each other in memory are filled one by one.
        std::vector<uchar> wide(std::size_t(64 * 4 * 21));
        QImage strided(wide.data(), 37, 21, 64 * 4, QImage::Format_ARGB32_Premultiplied);
        ASSERT_TRUE(cache.read(key, strided));
        EXPECT_EQ(strided, picture);
        EXPECT_FALSE(k.holds(key, {37, 22}));
        EXPECT_FALSE(k.holds("another key", picture.size()));
    }
}

// A file cut short, or one that is not ours, counts as absent; writing again mends it.
TEST(ArtCache, AFileThatDoesNotMatchIsAbsent) {
    Kept k;
    ArtCache& cache = k.cache;
    const QImage picture = pattern({16, 16}, QImage::Format_ARGB32_Premultiplied);
    cache.write("picture", "key", picture);
    const QString path = onlyFile(k.folder);
    ASSERT_FALSE(path.isEmpty());
    const struct {
        const char* what;
        QByteArray bytes;
    } damaged[] = {{"empty", {}},
                   {"cut short",
                    [&] {
                        QFile f(path);
                        f.open(QIODevice::ReadOnly);
                        return f.readAll().chopped(1);
                    }()},
                   {"not ours", QByteArray(2000, 'x')}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(d.bytes);
        }
        EXPECT_FALSE(k.holds("key", picture.size()));
        EXPECT_FALSE(cache.holds("key", picture.size()));
        cache.write("picture", "key", picture);
        EXPECT_TRUE(cache.holds("key", picture.size()));
        QImage into = buffer(picture.size());
        ASSERT_TRUE(cache.read("key", into));
        EXPECT_EQ(into, picture);
    }
}

TEST(ArtCache, KeepsItsFolderUnderItsSize) {
    const QImage picture = pattern({32, 32}, QImage::Format_ARGB32_Premultiplied);
    const qint64 one = 32 * 32 * 4 + 100; // a picture, its key and its header, about
    Kept k(4 * one);
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = "picture " + QByteArray::number(i);
        k.cache.write(name, name, picture);
        qint64 bytes = 0;
        for (const QString& f : kept(k.folder))
            bytes += QFileInfo(k.folder + QLatin1Char('/') + f).size();
        EXPECT_LE(bytes, 4 * one) << i;
    }
    EXPECT_TRUE(k.holds("picture 9", picture.size())); // the newest stays
    EXPECT_FALSE(k.holds("picture 0", picture.size()));
}

// A picture that grows is drawn at a new scale on every frame: only the first of those is
// kept. Drawn again at rest, or another picture meanwhile, it is kept.
TEST(ArtCache, APictureThatMovesIsNotWrittenOnEveryFrame) {
    Kept k;
    ArtCache& cache = k.cache;
    VirtualClock& clock = k.clock;
    const QImage picture = pattern({8, 8}, QImage::Format_ARGB32_Premultiplied);
    const auto keptUnder = [&](const QByteArray& key) { return k.holds(key, picture.size()); };
    cache.write("panel", "panel @0.30", picture);
    for (int frame = 1; frame <= 10; ++frame) {
        clock.advance(16);
        cache.write("panel", "panel @0." + QByteArray::number(30 + frame), picture);
        cache.write("icon " + QByteArray::number(frame), "icon", picture);
    }
    EXPECT_TRUE(keptUnder("panel @0.30"));
    EXPECT_FALSE(keptUnder("panel @0.35"));
    EXPECT_FALSE(keptUnder("panel @0.40"));
    EXPECT_TRUE(keptUnder("icon"));
    clock.advance(ArtCache::movingMs);
    cache.write("panel", "panel @1.00", picture);
    EXPECT_TRUE(keptUnder("panel @1.00"));
}

// A later start copies what an earlier one drew, without drawing it: a pixel changed in the
// kept copy shows. A copy that cannot be read is drawn again, and kept again.
TEST(ArtCache, ALaterStartCopiesThePicturesAnEarlierOneDrew) {
    const struct {
        const char* name;
        double scale;
        QRect part;
    } cases[] = {{"ghiera", 0.5, {}}, {"background", 0.99, QRect(30, 40, 120, 90)}};
    Art plain;
    VirtualClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const auto draw = [&] {
            Art art;
            art.setCache(std::make_unique<ArtCache>(dir.path(), clock));
            return art.image(QString::fromLatin1(c.name), {}, c.scale, c.part);
        };
        const QImage drawn = plain.image(QString::fromLatin1(c.name), {}, c.scale, c.part);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(draw(), drawn);
        const QString path = onlyFile(dir.path());
        ASSERT_FALSE(path.isEmpty());
        const qint64 size = QFileInfo(path).size();
        EXPECT_EQ(draw(), drawn);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(size - 4);
            const QRgb red = qRgb(255, 0, 0);
            f.write(reinterpret_cast<const char*>(&red), 4);
        }
        const QImage copied = draw();
        EXPECT_EQ(copied.pixel(copied.width() - 1, copied.height() - 1), qRgb(255, 0, 0));
        QFile::resize(path, 10);
        EXPECT_EQ(draw(), drawn);
        EXPECT_EQ(QFileInfo(path).size(), size);
    }
    // Art that is not embedded is not kept.
    QTemporaryDir dir, outside;
    QFile::copy(QStringLiteral(":/art/lancetta.svg"), outside.filePath("hand.svg"));
    Art art;
    art.setCache(std::make_unique<ArtCache>(dir.path(), clock));
    EXPECT_FALSE(art.image(outside.filePath("hand.svg"), {}, 1).isNull());
    EXPECT_TRUE(kept(dir.path()).isEmpty());
}

// Written a band of rows at a time, a picture is kept only once its last row has come in the
// picture's width; one left short, given up or sent a band that does not fit leaves nothing,
// not even its half-written file.
TEST(ArtCache, APictureWrittenInBandsIsKeptOnlyWhole) {
    Kept k;
    const QImage picture = pattern({20, 30}, QImage::Format_ARGB32_Premultiplied);
    const auto rows = [&](int from, int to) { return picture.copy(0, from, 20, to - from); };
    const struct {
        const char* key;
        std::vector<QImage> bands;
        bool finished;
    } cases[] = {
        {"whole", {rows(0, 12), rows(12, 30)}, true},
        {"short", {rows(0, 12), rows(12, 29)}, true},
        {"given up", {rows(0, 12)}, false},
        {"too many rows", {rows(0, 12), picture}, true},
        {"another width", {picture.copy(0, 0, 19, 30)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto writing = k.cache.begin(c.key, picture.size());
        ASSERT_TRUE(writing);
        bool fits = true;
        for (const QImage& band : c.bands)
            fits = writing->append(band) && fits;
        EXPECT_FALSE(k.cache.holds(c.key, picture.size()));
        const bool kept = c.finished && writing->finish(picture.format());
        writing.reset();
        EXPECT_EQ(kept, std::string_view(c.key) == "whole");
        EXPECT_EQ(k.cache.holds(c.key, picture.size()), kept);
        EXPECT_EQ(fits, std::string_view(c.key) != "too many rows" &&
                            std::string_view(c.key) != "another width");
    }
    QImage into = buffer(picture.size());
    ASSERT_TRUE(k.cache.read("whole", into));
    EXPECT_EQ(into, picture);
    EXPECT_EQ(QDir(k.folder).entryList(QDir::Files).size(), 1);
}

// Drawn ahead while nothing moves, in bands, a picture is there for a later start to copy: the
// picture a whole drawing gives, within a level where a gradient steps. Nothing is drawn while
// a frame is wanted or for a moment after, and a picture kept already is not drawn again.
TEST(ArtAhead, DrawsIntoTheCacheOnlyWhileNothingMoves) {
    VirtualClock clock;
    QTemporaryDir dir;
    const auto cached = [&] {
        auto art = std::make_unique<Art>();
        art->setCache(std::make_unique<ArtCache>(dir.path(), clock));
        return art;
    };
    const auto art = cached();
    ArtAhead ahead(clock, *art);
    for (const char* element : {"backdrop", "stripe"})
        ahead.add(QStringLiteral("forecastPage"), QString::fromLatin1(element), 0.75);
    auto moving = clock.onFrame([] {});
    clock.advance(2000);
    EXPECT_TRUE(ahead.busy());
    EXPECT_TRUE(kept(dir.path()).isEmpty());
    moving.reset();
    clock.advance(ArtAhead::restMs - ArtAhead::tickMs);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    clock.advance(2000);
    EXPECT_FALSE(ahead.busy());
    EXPECT_EQ(kept(dir.path()).size(), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // nothing half-written left

    Art plain;
    for (const char* element : {"backdrop", "stripe"}) {
        SCOPED_TRACE(element);
        const QString e = QString::fromLatin1(element);
        const QImage drawn = plain.image(QStringLiteral("forecastPage"), e, 0.75);
        const QImage copied = cached()->image(QStringLiteral("forecastPage"), e, 0.75);
        ASSERT_EQ(copied.size(), drawn.size());
        EXPECT_EQ(copied.format(), drawn.format());
        EXPECT_LE(largestDifference(copied, drawn), 1);
    }

    const QDateTime written = QFileInfo(dir.filePath(kept(dir.path()).front())).lastModified();
    ahead.add(QStringLiteral("forecastPage"), QStringLiteral("backdrop"), 0.75);
    ahead.add(QStringLiteral("forecastPage"), QStringLiteral("stripe"), 0.75);
    clock.advance(3 * ArtAhead::tickMs);
    EXPECT_FALSE(ahead.busy());
    EXPECT_EQ(QFileInfo(dir.filePath(kept(dir.path()).front())).lastModified(), written);
}
