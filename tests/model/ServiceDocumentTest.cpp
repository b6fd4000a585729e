/*
 * Runs ServiceDocument against real files in a temporary directory and reads the outcome in three
 * places: the Model singleton, the bytes on disk and the calls the fixture records as host.
 * Reading a stored document finishes only when the virtual clock is flushed, so a test can look at
 * the state before and after the load. The version check needs two halves, the local version read
 * at start-up and a server reply given to controlDocVersion, and the tests supply them in either
 * order. The Model outlives a single test, so it is discarded before and after each one.
 */
#include "model/ServiceDocument.h"
#include "model/Model.h"
#include "model/Preferences.h"
#include "platform/io/Clock.h"
#include "platform/io/Storage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// The version is pasted in as raw JSON, so the caller picks its type as well as its value: 4 gives
// a number, "4" with its own quotes a string, null a null.
ReadReply reply(const QString& docVer) {
    return ReadReply::parse(R"({"param":{"docVer":)" + docVer +
                            R"(,"langPack4Ver":"1"},"righe":[]})");
}

struct ServiceDocumentFile : ::testing::Test, PreferencesHost, DocumentHost {
    ServiceDocumentFile() {
        Model::discardInstance();
        restart();
    }
    ~ServiceDocumentFile() override { Model::discardInstance(); }

    // A new run: the built-in lists again and a handshake that knows nothing.
    void restart() {
        // Only memory is renewed here. The files in the directory stay, so the next start reads
        // what the last run wrote, and the recorded calls stay too, which is why tests that count
        // them clear the list themselves.
        Model::discardInstance();
        doc = std::make_unique<ServiceDocument>(storage, prefs, *this);
    }
    // There is never a preferences file here, so their start-up begins with the tutorial:
    // that is where this test sees the next step begin.
    void startTutorial() override { calls << "initPreferences"; }
    void applyPreferences(bool) override {}
    void updateAdEverElem() override {}
    void getNewDocument() override { calls << "getNewDocument"; }
    void start() {
        // With a stored file this only begins the load; the flush completes it. Checks made in
        // between would still see the built-in lists.
        doc->initDocument();
        clock.flush();
    }
    void store(const QString& text) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // run on with whatever file is there.
        ASSERT_TRUE(storage.write(Model::DOCUMENT_XML, *platform::FramedString::encode(text)));
    }
    QByteArray storedBytes() const {
        QFile f(storage.path(Model::DOCUMENT_XML));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString storedFile() const {
        // A missing file or a frame that does not decode reads as an empty string, so a comparison
        // fails instead of an empty optional being used.
        return platform::FramedString::decode(storedBytes()).value_or(QString());
    }
    int documentRequests() const { return int(calls.count("getNewDocument")); }

    // The order of these members matters: storage is built from the clock and the directory, prefs
    // from storage. The document comes last, so it is destroyed while the objects it was given
    // still exist.
    QTemporaryDir dir;
    platform::VirtualClock clock;
    platform::Storage storage{clock, dir.path()};
    QStringList calls;
    Preferences prefs{storage, clock, *this};
    std::unique_ptr<ServiceDocument> doc;
};

// Each value names its list and its place in it, so a swapped or mixed entry shows at once. The
// version 4 and the three ads are what later tests compare with and merge into.
const QString storedDocument = QStringLiteral(
    "<bvtDoc><wwolKeys><key>w1</key><key>w2</key><key>w3</key><key>w4</key><key>w5</key>"
    "</wwolKeys><owmKeys><key>o1</key><key>o2</key></owmKeys><adPubs><ad>a1</ad><ad>a2</ad>"
    "<ad>a3</ad></adPubs><adInterst>i1</adInterst><docVer>4</docVer></bvtDoc>");

} // namespace

TEST_F(ServiceDocumentFile, FirstRunWritesTheBuiltInListsAndMakesNoVersionCheck) {
    const Model& m = Model::instance();
    doc->initDocument();
    // Written and on to the preferences at once, without waiting for a load.
    EXPECT_EQ(calls, QStringList({"initPreferences"}));
    // Spelled out by hand and not taken from documentText, so that the order of the elements and
    // the starting version 0 are pinned down independently.
    QString expected = "<bvtDoc><wwolKeys>";
    for (const QString& k : m.wwolKeys)
        expected += "<key>" + k + "</key>";
    expected += "</wwolKeys><owmKeys>";
    for (const QString& k : m.owmKeys)
        expected += "<key>" + k + "</key>";
    expected += "</owmKeys><adPubs>";
    for (const QString& a : m.adPubs)
        expected += "<ad>" + a + "</ad>";
    expected += "</adPubs><adInterst>" + m.adInterst + "</adInterst><docVer>0</docVer></bvtDoc>";
    EXPECT_EQ(storedFile(), expected);
    EXPECT_TRUE(storedFile().startsWith("<bvtDoc><wwolKeys><key>"));

    // Version 9 is above the 0 just written, yet nothing is requested: a first run has no known
    // local version to compare with.
    doc->controlDocVersion(true, false, reply("9"));
    EXPECT_EQ(documentRequests(), 0);
    EXPECT_FALSE(doc->controlDocVer().localVersionKnown);
}

TEST_F(ServiceDocumentFile, ALaterRunTakesTheStoredListsInOrder) {
    store(storedDocument);
    doc->initDocument();
    EXPECT_TRUE(calls.isEmpty()); // the load completes later
    clock.flush();
    const Model& m = Model::instance();
    EXPECT_EQ(m.wwolKeys, QStringList({"w1", "w2", "w3", "w4", "w5"}));
    EXPECT_EQ(m.owmKeys, QStringList({"o1", "o2"}));
    EXPECT_EQ(m.adPubs, QStringList({"a1", "a2", "a3"}));
    EXPECT_EQ(m.adInterst, "i1");
    EXPECT_EQ(m.docVer, 4);
    EXPECT_EQ(calls, QStringList({"initPreferences"}));
    EXPECT_TRUE(doc->controlDocVer().localVersionKnown);
    EXPECT_EQ(doc->controlDocVer().localVersion, 4);
}

TEST_F(ServiceDocumentFile, MissingPartsOfAStoredDocument) {
    // Copied before the start, so the built-in keys remain at hand even if loading replaces the
    // list in the Model.
    const QStringList builtInKeys = Model::instance().wwolKeys;
    store("<bvtDoc><wwolKeys></wwolKeys><adInterst></adInterst></bvtDoc>");
    start();
    const Model& m = Model::instance();
    EXPECT_EQ(m.docVer, 0);
    // An empty list would leave no key at all: the built-in one stays.
    EXPECT_EQ(m.wwolKeys, builtInKeys);
    EXPECT_EQ(m.adInterst, "");
    EXPECT_EQ(calls, QStringList({"initPreferences"}));
}

TEST_F(ServiceDocumentFile, TheServerVersionIsComparedWithTheStoredOne) {
    // The stored version is 4 and only a greater number asks for a document. A quoted "5" counts
    // as a number, and 4.5 is not cut down to 4. Null, true and text that is no number ask for
    // nothing.
    const struct {
        QString serverDocVer;
        int requests;
    } cases[] = {
        {"4", 0},    {"5", 1},     {"\"5\"", 1}, {"3", 0},    {"4.5", 1},
        {"null", 0}, {"\"x\"", 0}, {"true", 0},  {"\"\"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverDocVer.toStdString());
        // Each case needs a new handshake, because the previous reply and local version would
        // otherwise still be held.
        restart();
        calls.clear();
        store(storedDocument);
        start();
        doc->controlDocVersion(true, false, reply(c.serverDocVer));
        EXPECT_EQ(documentRequests(), c.requests);
    }
    restart();
    calls.clear();
    for (const char* bad : {"not json", R"({"righe":[]})", "[]"})
        doc->controlDocVersion(true, true, ReadReply::parse(bad), 0);
    EXPECT_EQ(documentRequests(), 0);
}

TEST_F(ServiceDocumentFile, EitherHalfCanArriveFirstAndTheSlotsAreNeverCleared) {
    // The server's reply before the file has been read.
    doc->controlDocVersion(true, false, reply("5"));
    EXPECT_EQ(documentRequests(), 0);
    store(storedDocument);
    // The load supplies the missing half: the reply 5 kept from before is greater than the stored
    // 4, so start-up itself makes the request.
    start();
    EXPECT_EQ(documentRequests(), 1);
    // A second call without a reply keeps the one it has.
    doc->controlDocVersion(true);
    EXPECT_EQ(documentRequests(), 2);
    // Every later reply of the run compares again with the version read at start-up.
    doc->populateDocument(R"({"docVer":5})");
    doc->controlDocVersion(true, false, reply("5"));
    EXPECT_EQ(documentRequests(), 3);
    EXPECT_EQ(doc->controlDocVer().localVersion, 4);
    doc->controlDocVersion(true, false, reply("4"));
    EXPECT_EQ(documentRequests(), 3);
}

TEST_F(ServiceDocumentFile, AServerDocumentIsWrittenOverTheStoredOneAndReadAtTheNextStart) {
    store(storedDocument);
    start();
    doc->populateDocument(
        R"({"wwolKeys":["n1","n2"],"owmKeys":["p1"],"adPubs":["b1","b2"],"adInterst":"j1",)"
        R"("docVer":"5"})");
    // The two key lists are replaced whole, so five old keys become two. The ads are replaced by
    // position: b1 and b2 take the first two places and a3, for which the server sent nothing,
    // stays.
    const QString written =
        "<bvtDoc><wwolKeys><key>n1</key><key>n2</key></wwolKeys><owmKeys><key>p1</key></owmKeys>"
        "<adPubs><ad>b1</ad><ad>b2</ad><ad>a3</ad></adPubs><adInterst>j1</adInterst>"
        "<docVer>5</docVer></bvtDoc>";
    EXPECT_EQ(storedFile(), written);
    EXPECT_EQ(Model::instance().adPubs, QStringList({"b1", "b2", "a3"}));

    // The next start holds the server's lists and compares with its version.
    restart();
    calls.clear();
    start();
    const Model& m = Model::instance();
    EXPECT_EQ(m.wwolKeys, QStringList({"n1", "n2"}));
    EXPECT_EQ(m.adPubs, QStringList({"b1", "b2", "a3"}));
    EXPECT_EQ(m.docVer, 5);
    // The local version is now 5, read from the rewritten file, so 5 asks for nothing and 6 does.
    doc->controlDocVersion(true, false, reply("5"));
    EXPECT_EQ(documentRequests(), 0);
    doc->controlDocVersion(true, false, reply("6"));
    EXPECT_EQ(documentRequests(), 1);
}

TEST_F(ServiceDocumentFile, AnUnusableServerDocumentChangesNothing) {
    store(storedDocument);
    start();
    const QByteArray before = storedBytes();
    // The last text is valid JSON but has an empty list and a string where a list belongs; neither
    // may displace what is held.
    for (const char* json : {"", "not json", "[1,2]", R"({"wwolKeys":[],"owmKeys":"p1"})"}) {
        doc->populateDocument(json);
        EXPECT_EQ(Model::instance().wwolKeys.size(), 5) << json;
        EXPECT_EQ(Model::instance().owmKeys, QStringList({"o1", "o2"})) << json;
    }
    EXPECT_EQ(storedBytes(), before);
    // Only the text entries of a list are taken; the others keep their place.
    doc->populateDocument(R"({"adPubs":[7,"b2"],"wwolKeys":["n1",3]})");
    // The 7 leaves a1 in the first place, b2 goes to the second and a3 lies beyond the list. For
    // the keys the 3 is simply dropped, leaving n1 alone.
    EXPECT_EQ(Model::instance().adPubs, QStringList({"a1", "b2", "a3"}));
    EXPECT_EQ(Model::instance().wwolKeys, QStringList({"n1"}));
}

TEST_F(ServiceDocumentFile, ADocumentTooLongForTheCountIsNotWritten) {
    store(storedDocument);
    start();
    const QByteArray before = storedBytes();
    // One key of 70000 characters is already more than the 65535 a two-byte count can express.
    doc->populateDocument(R"({"wwolKeys":[")" + QString(70000, 'k') + R"("],"docVer":9})");
    EXPECT_EQ(storedBytes(), before);
    // This run goes on with what arrived.
    EXPECT_EQ(Model::instance().wwolKeys.first().size(), 70000);
    EXPECT_EQ(Model::instance().docVer, 9);
}

TEST_F(ServiceDocumentFile, ADamagedDocumentIsSetAsideAndWrittenAfresh) {
    // Three kinds of damage: a count of 9 with only 8 bytes after it, a good frame around XML with
    // an unclosed key, and well-formed XML with the wrong root.
    const QByteArray cases[] = {
        QByteArray("\x00\x09<bvtDoc>", 10),
        *platform::FramedString::encode("<bvtDoc><wwolKeys><key>w1</wwolKeys></bvtDoc>"),
        *platform::FramedString::encode("<tovrinPref></tovrinPref>"),
    };
    for (const QByteArray& bytes : cases) {
        restart();
        calls.clear();
        // Copies set aside by an earlier case would be counted with this one's.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        ASSERT_TRUE(storage.write(Model::DOCUMENT_XML, bytes));
        start();
        const QStringList aside =
            QDir(dir.path()).entryList({Model::DOCUMENT_XML + ".damaged-*"}, QDir::Files);
        // Must stop the test on failure, since first() below needs an entry.
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir.filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
        EXPECT_EQ(storedFile(), ServiceDocument::documentText(Model::instance()));
        EXPECT_EQ(calls, QStringList({"initPreferences"}));
        // As on a first run, this run makes no version check.
        EXPECT_FALSE(doc->controlDocVer().localVersionKnown);
    }
}
