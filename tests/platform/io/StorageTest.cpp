/*
 * Covers the framed string format, a two-byte count followed by UTF-8, and the file storage
 * beneath a directory. Writes and renames take effect at once, while loads complete only when the
 * clock is flushed and only if their handle is still held. Each storage test uses its own
 * temporary directory.
 */
#include "platform/io/Storage.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

using platform::FramedString::decode;
using platform::FramedString::encode;

// The count is of bytes, not characters: this text has 17 characters but takes 24 bytes, as ü and
// the six Cyrillic letters need two each.
TEST(FramedString, CountIsBigEndianBytesOfUtf8) {
    const auto bytes = encode(QString::fromUtf8("Zürich & <Москва>"));
    ASSERT_TRUE(bytes);
    const QByteArray utf8 = QString::fromUtf8("Zürich & <Москва>").toUtf8();
    // The casts to quint8 keep a byte above 127 from turning negative before it is shifted or
    // combined.
    EXPECT_EQ(quint8((*bytes)[0]) << 8 | quint8((*bytes)[1]), utf8.size());
    EXPECT_EQ(bytes->mid(2), utf8);
    EXPECT_EQ(decode(*bytes), QString::fromUtf8("Zürich & <Москва>"));
}

// 65535 is the largest count two bytes can hold. The length is given for the damaged samples
// because their zero bytes would otherwise end the literal. In the last of them the count of 2 is
// right, so only the UTF-8 check can refuse it: 0xC3 needs a continuation byte and 0x28 is none.
TEST(FramedString, LimitsAndDamage) {
    EXPECT_TRUE(encode(QString(65535, 'a')));
    EXPECT_FALSE(encode(QString(65536, 'a')));
    EXPECT_FALSE(encode(QString(32768, QChar(0x00e9)))); // 65536 bytes of UTF-8
    const QByteArray good = *encode("hello");
    EXPECT_FALSE(decode(good.left(4)));                      // truncated
    EXPECT_FALSE(decode(good + "x"));                        // trailing bytes
    EXPECT_FALSE(decode(QByteArray("\x00", 1)));             // no count
    EXPECT_FALSE(decode(QByteArray("\x00\x02\xc3\x28", 4))); // not UTF-8
    EXPECT_EQ(decode(*encode("")), QString(""));
}

TEST(Storage, WritesReplaceAtomicallyAndLoadsCompleteLater) {
    QTemporaryDir dir;
    platform::VirtualClock clock;
    platform::Storage storage(clock, dir.path());
    EXPECT_FALSE(storage.exists("f"));
    ASSERT_TRUE(storage.write("f", "one"));
    ASSERT_TRUE(storage.write("f", "two"));
    std::optional<QByteArray> got;
    bool called = false;
    platform::Storage::Pending load = storage.load("f", [&](std::optional<QByteArray> b) {
        called = true;
        got = b;
    });
    EXPECT_TRUE(load.pending());
    EXPECT_FALSE(called); // never inside the caller
    clock.flush();
    EXPECT_EQ(got, QByteArray("two"));
    EXPECT_FALSE(load.pending());
    // `got` still holds "two" from the first load, so finding it empty afterwards proves that the
    // callback ran and was given nothing.
    load = storage.load("missing", [&](std::optional<QByteArray> b) { got = b; });
    clock.flush();
    EXPECT_FALSE(got);
    const QString aside = storage.setAside("f");
    EXPECT_FALSE(storage.exists("f"));
    EXPECT_TRUE(storage.exists(aside));
}

// Three loads are started: one cancelled, one whose handle leaves its scope, and one kept. Only
// the last may count.
TEST(Storage, ALoadWhoseHandleIsGoneNeverCompletes) {
    QTemporaryDir dir;
    platform::VirtualClock clock;
    platform::Storage storage(clock, dir.path());
    ASSERT_TRUE(storage.write("f", "bytes"));
    int calls = 0;
    storage.load("f", [&](std::optional<QByteArray>) { ++calls; }).cancel();
    {
        platform::Storage::Pending dropped =
            storage.load("f", [&](std::optional<QByteArray>) { ++calls; });
    }
    platform::Storage::Pending replaced =
        storage.load("f", [&](std::optional<QByteArray>) { ++calls; });
    clock.flush();
    EXPECT_EQ(calls, 1);
    // A completion may start the next load on its own handle: the first completes once, the
    // second after it has returned.
    QStringList order;
    // The callback assigns to the very handle whose load is completing, so that load must survive
    // being replaced while it runs. One flush completes both.
    replaced = storage.load("f", [&](std::optional<QByteArray>) {
        order << "first";
        replaced = storage.load("f", [&](std::optional<QByteArray>) { order << "second"; });
    });
    clock.flush();
    EXPECT_EQ(order, QStringList({"first", "second"}));
}
