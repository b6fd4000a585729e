/*
 * Checks how the preferences are written, read back, completed with an id and replaced when
 * damaged, using a real file in a temporary folder. The fixture joins the shared Model, a virtual
 * clock, the storage and a Host that logs callbacks in one list. Writing takes effect at once, but
 * a read finishes only when the clock is flushed, so a test stores or writes, starts the read,
 * flushes, and then looks at the Model, the log and the file. The random generator has a fixed
 * seed, which lets a test work out the next id before the code makes it.
 */
#include "model/Preferences.h"
#include "model/Model.h"
#include "platform/io/Clock.h"
#include "platform/io/Storage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

// The preferences on virtual time in an empty private folder, with what they ask of the app
// recorded in order.
struct PreferencesFile : ::testing::Test {
    // The Model belongs to the process, not to the fixture, so it is dropped at both ends: no
    // settings come in from an earlier test or leak into a later one.
    PreferencesFile() { Model::discardInstance(); }
    ~PreferencesFile() override { Model::discardInstance(); }

    // A stored file as the defaults and a fixed id give it.
    static inline const QString storedText = QStringLiteral(
        "<tovrinPref><defaultCity>Milan, Italy</defaultCity><defaultCoordinates>"
        "</defaultCoordinates><units>metric</units><meteoService>serviceMeteo1</meteoService>"
        "<uniqueUserID>uid1.5</uniqueUserID><socialMeteoStartMode>last</socialMeteoStartMode>"
        "<socialMeteoLast>false</socialMeteoLast><vibraMode>true</vibraMode><adMob><adPage>"
        "false</adPage><adCity>false</adCity><adEver>false</adEver><adIntN>2</adIntN></adMob>"
        "<menuBtn>true</menuBtn><favcity></favcity><tutorialVer>2</tutorialVer><lang>default"
        "</lang></tovrinPref>");

    // Records what the file asks of the app, in order.
    struct Host : PreferencesHost {
        explicit Host(PreferencesFile& f) : f(f) {}
        void startTutorial() override { f.calls << "startTutorial"; }
        void applyPreferences(bool fetchWeather) override {
            f.calls << "apply";
            // A read that applies settings without wanting weather logs "apply" alone, so the
            // number of "leggoXML" entries is the number of weather requests.
            if (!fetchWeather)
                return;
            // The city is taken from the Model at the moment of the call, which shows whether the
            // settings were already in place when the weather was asked for.
            f.calls << "leggoXML " + Model::instance().miaLocalita;
            // A snapshot of the file at the time of the request lets a test prove that a write
            // came before it, which the final file alone could not show.
            f.fileAtRequest = f.storedFile();
        }
        void updateAdEverElem() override { f.calls << "updateAdEverElem"; }
        PreferencesFile& f;
    };

    // The fraction the next id is made with.
    double nextFraction() const {
        // Drawing from a copy leaves the real generator where it was, so the code under test then
        // draws the same fraction. This must be called before the id is generated; afterwards it
        // would foretell the following one.
        QRandomGenerator copy = random;
        return copy.generateDouble();
    }

    void store(const QString& text) {
        // The text must fit the two-byte count, at most 65535 bytes of UTF-8, because the encoded
        // result is dereferenced unchecked. A failed assertion here leaves this helper but not the
        // test that called it.
        ASSERT_TRUE(storage.write(Model::PREFERENCES_XML, *platform::FramedString::encode(text)));
    }
    // Skips the framing, so that a test can store a wrong count or bytes that are not text.
    void storeBytes(const QByteArray& bytes) {
        ASSERT_TRUE(storage.write(Model::PREFERENCES_XML, bytes));
    }
    QByteArray storedBytes() const {
        QFile f(storage.path(Model::PREFERENCES_XML));
        // A missing file and an empty one both come back as no bytes; a test that must tell them
        // apart has to look at the folder.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString storedFile() const {
        // Bytes that do not decode become an empty string, so a comparison with the expected text
        // fails instead of dereferencing nothing.
        return platform::FramedString::decode(storedBytes()).value_or(QString());
    }
    // A start-up that finds this text in the file, run until it has settled.
    void startWith(const QString& text) {
        // The file must be in place before start-up looks for it. The flush then runs the pending
        // read and whatever follows from it, such as a rewrite with a new id and a second read.
        store(text);
        prefs.initPreferences();
        clock.flush();
    }
    QStringList weatherRequests() const { return calls.filter(QRegularExpression("^leggoXML")); }
    QStringList setAside() const {
        return QDir(dir.path()).entryList({Model::PREFERENCES_XML + ".damaged-*"}, QDir::Files);
    }

    // Members are built in this order and destroyed in reverse: the storage needs the folder and
    // the clock, and the preferences hold on to the storage, clock, host and generator. Moving one
    // above something it uses would hand it an object that does not exist yet.
    QTemporaryDir dir;
    platform::VirtualClock clock;
    platform::Storage storage{clock, dir.path()};
    QRandomGenerator random{20261223};
    QStringList calls;
    QString fileAtRequest;
    Host host{*this};
    Preferences prefs{storage, clock, host, &random};
};

namespace {
QString replaced(QString text, const QString& from, const QString& to) {
    // Without this check, a change to the stored text could make a replacement match nothing, and
    // the test would go on to examine the unmodified file. An empty second text removes the
    // passage.
    EXPECT_TRUE(text.contains(from)) << from.toStdString();
    return text.replace(from, to);
}
} // namespace

TEST_F(PreferencesFile, FirstRunWritesTheDefaultsReadsThemBackAndAsksOnce) {
    // Worked out before start-up, while the clock and the generator still stand where the code
    // will find them.
    const QString id = Preferences::uniqueUserID(clock.epochMs(), nextFraction());
    prefs.initPreferences();
    // The write is synchronous; the read completes later.
    EXPECT_EQ(calls, QStringList({"startTutorial", "updateAdEverElem"}));
    const QByteArray bytes = storedBytes();
    const QString text = replaced(storedText, "uid1.5", id);
    EXPECT_EQ(storedFile(), text);
    // The framing: the byte count, big-endian, then the text.
    ASSERT_GE(bytes.size(), 64);
    // The high byte comes first: a text of 600 bytes would start with 0x02 0x58, since 2 * 256 +
    // 88 = 600. The casts matter because a plain char of 0x80 or more may be negative and would
    // spoil the sum.
    EXPECT_EQ(quint8(bytes[0]) << 8 | quint8(bytes[1]), text.toUtf8().size());
    // The expected piece is 62 bytes long, which with the two count bytes makes the 64 required
    // above.
    EXPECT_EQ(bytes.mid(2, 62),
              QByteArray("<tovrinPref><defaultCity>Milan, Italy</defaultCity><defaultCoo"));

    // Now the deferred read runs. It adds its two entries after those of the write and does not
    // start the tutorial again.
    clock.flush();
    EXPECT_EQ(calls,
              QStringList({"startTutorial", "updateAdEverElem", "apply", "leggoXML Milan, Italy"}));
    const Model& m = Model::instance();
    EXPECT_EQ(m.uniqueUserID, id);
    EXPECT_EQ(m.meteoService, "serviceMeteo1");
}

TEST_F(PreferencesFile, ALaterStartReadsWithoutWritingOrTutorial) {
    startWith(storedText);
    EXPECT_EQ(weatherRequests(), QStringList({"leggoXML Milan, Italy"}));
    EXPECT_FALSE(calls.contains("startTutorial"));
    EXPECT_EQ(storedFile(), storedText);
    EXPECT_EQ(Model::instance().uniqueUserID, "uid1.5");
}

// Each row changes the stored default file and says what the read makes of it.
TEST_F(PreferencesFile, ReadingRules) {
    // A row replaces one passage of the default file and checks the outcome. The check also
    // receives the log, because some rules, such as starting the tutorial, show only in the
    // callbacks.
    struct Case {
        const char* what;
        QString from, to;
        std::function<void(const Model&, const QStringList& calls)> check;
    };
    // A missing element and an unreadable one can differ, so both need rows: without adIntN the
    // cap stays 2, "12ab" gives 12 and "x3" gives 0. Nor does a missing switch have one common
    // meaning: without vibraMode vibration stays on, but without menuBtn the button is hidden.
    const Case cases[] = {
        {"no favourites", "<favcity></favcity>", "<favcity></favcity>",
         [](const Model& m, auto&) { EXPECT_TRUE(m.favouriteCity.isEmpty()); }},
        {"favourites in order, other text ignored", "<favcity></favcity>",
         "<favcity>x<city>Rome</city>y<city> </city><city>Oslo</city></favcity>",
         [](const Model& m, auto&) {
             // A name made of one space is kept as a favourite, while the loose x and y between
             // the elements are dropped.
             EXPECT_EQ(m.favouriteCity, QStringList({"Rome", " ", "Oslo"}));
         }},
        {"no favcity", "<favcity></favcity>", "",
         [](const Model& m, auto&) { EXPECT_TRUE(m.favouriteCity.isEmpty()); }},
        {"vibraMode false", "<vibraMode>true</vibraMode>", "<vibraMode>false</vibraMode>",
         [](const Model& m, auto&) { EXPECT_FALSE(m.vibraMode); }},
        {"no vibraMode keeps vibration on", "<vibraMode>true</vibraMode>", "",
         [](const Model& m, auto&) { EXPECT_TRUE(m.vibraMode); }},
        {"no adIntN", "<adIntN>2</adIntN>", "",
         [](const Model& m, auto&) { EXPECT_EQ(m.showNumMaxInterst, 2); }},
        {"adIntN 3", "<adIntN>2</adIntN>", "<adIntN>3</adIntN>",
         [](const Model& m, auto&) { EXPECT_EQ(m.showNumMaxInterst, 3); }},
        {"adIntN leading digits", "<adIntN>2</adIntN>", "<adIntN>12ab</adIntN>",
         [](const Model& m, auto&) { EXPECT_EQ(m.showNumMaxInterst, 12); }},
        {"adIntN no digits", "<adIntN>2</adIntN>", "<adIntN>x3</adIntN>",
         [](const Model& m, auto&) { EXPECT_EQ(m.showNumMaxInterst, 0); }},
        {"no adMob: switches off, cap 2",
         "<adMob><adPage>false</adPage><adCity>false</adCity><adEver>false</adEver><adIntN>2"
         "</adIntN></adMob>",
         "",
         [](const Model& m, auto&) {
             EXPECT_FALSE(m.showADMob || m.showCityADMob || m.showEverADMob);
             EXPECT_EQ(m.showNumMaxInterst, 2);
         }},
        {"ad switches only for the exact text true", "<adPage>false</adPage><adCity>false</adCity>",
         "<adPage>true</adPage><adCity>TRUE</adCity>",
         [](const Model& m, auto&) {
             EXPECT_TRUE(m.showADMob);
             EXPECT_FALSE(m.showCityADMob);
         }},
        {"tutorialVer 1 starts the tutorial", "<tutorialVer>2</tutorialVer>",
         "<tutorialVer>1</tutorialVer>",
         [](auto&, const QStringList& calls) { EXPECT_EQ(calls.count("startTutorial"), 1); }},
        {"no tutorialVer starts the tutorial", "<tutorialVer>2</tutorialVer>", "",
         [](auto&, const QStringList& calls) { EXPECT_EQ(calls.count("startTutorial"), 1); }},
        {"unreadable tutorialVer starts the tutorial", "<tutorialVer>2</tutorialVer>",
         "<tutorialVer>two</tutorialVer>",
         [](auto&, const QStringList& calls) { EXPECT_EQ(calls.count("startTutorial"), 1); }},
        {"tutorialVer 3 does not", "<tutorialVer>2</tutorialVer>", "<tutorialVer>3</tutorialVer>",
         [](auto&, const QStringList& calls) { EXPECT_FALSE(calls.contains("startTutorial")); }},
        {"no meteoService is World Weather Online", "<meteoService>serviceMeteo1</meteoService>",
         "", [](const Model& m, auto&) { EXPECT_EQ(m.meteoService, "serviceMeteo0"); }},
        {"a code naming no adapter is World Weather Online",
         "<meteoService>serviceMeteo1</meteoService>", "<meteoService>yahoo</meteoService>",
         [](const Model& m, auto&) { EXPECT_EQ(m.meteoService, "serviceMeteo0"); }},
        {"social panel: last open", "<socialMeteoLast>false</socialMeteoLast>",
         "<socialMeteoLast>true</socialMeteoLast>",
         [](const Model& m, auto&) { EXPECT_EQ(m.socialMeteoLast, "true"); }},
        {"social panel: show", "<socialMeteoStartMode>last</socialMeteoStartMode>",
         "<socialMeteoStartMode>show</socialMeteoStartMode>",
         [](const Model& m, auto&) { EXPECT_EQ(m.socialMeteoStartMode, "show"); }},
        {"social panel: hide", "<socialMeteoStartMode>last</socialMeteoStartMode>",
         "<socialMeteoStartMode>hide</socialMeteoStartMode>",
         [](const Model& m, auto&) { EXPECT_EQ(m.socialMeteoStartMode, "hide"); }},
        {"empty or unknown social texts keep the model's",
         "<socialMeteoStartMode>last</socialMeteoStartMode><socialMeteoLast>false",
         "<socialMeteoStartMode></socialMeteoStartMode><socialMeteoLast>maybe",
         [](const Model& m, auto&) {
             // Neither text is accepted, the empty one nor "maybe", so the values of the newly
             // made Model remain.
             EXPECT_EQ(m.socialMeteoStartMode, "last");
             EXPECT_EQ(m.socialMeteoLast, "false");
         }},
        {"no menuBtn hides the menu button", "<menuBtn>true</menuBtn>", "",
         [](const Model& m, auto&) { EXPECT_FALSE(m.menuBtn); }},
        {"empty lang is default", "<lang>default</lang>", "<lang></lang>",
         [](const Model& m, auto&) { EXPECT_EQ(m.lang, "default"); }},
        {"a language code", "<lang>default</lang>", "<lang>de</lang>",
         [](const Model& m, auto&) { EXPECT_EQ(m.lang, "de"); }},
        {"no units", "<units>metric</units>", "",
         [](const Model& m, auto&) { EXPECT_EQ(m.units, "metric"); }},
        {"unknown units are metric", "<units>metric</units>", "<units>kelvin</units>",
         [](const Model& m, auto&) { EXPECT_EQ(m.units, "metric"); }},
        {"imperial", "<units>metric</units>", "<units>imperial</units>",
         [](const Model& m, auto&) { EXPECT_EQ(m.units, "imperial"); }},
        {"no city is an empty city", "<defaultCity>Milan, Italy</defaultCity>", "",
         [](const Model& m, const QStringList& calls) {
             EXPECT_EQ(m.miaLocalita, "");
             // The request is still made with an empty city, which is why the logged entry ends in
             // a space.
             EXPECT_TRUE(calls.contains("leggoXML "));
         }},
        {"escaped texts", "<defaultCity>Milan, Italy</defaultCity><defaultCoordinates>",
         "<defaultCity>A &amp; B &lt;C&gt;</defaultCity><defaultCoordinates>45.4,9.1",
         [](const Model& m, const QStringList& calls) {
             EXPECT_EQ(m.miaLocalita, "A & B <C>");
             EXPECT_EQ(m.coordinates, "45.4,9.1");
             EXPECT_TRUE(calls.contains("leggoXML A & B <C>"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Model for the row, or a value read in the row before could pass for a default.
        Model::discardInstance();
        calls.clear();
        startWith(replaced(storedText, c.from, c.to));
        c.check(Model::instance(), calls);
        EXPECT_EQ(weatherRequests().size(), 1);
        // Odd or missing values are not damage: the file stays in use and, as in the line above,
        // leads to one weather request.
        EXPECT_TRUE(setAside().isEmpty());
    }
}

TEST_F(PreferencesFile, TextsComeBackUnchanged) {
    Model& m = Model::instance();
    // Holds the characters XML reserves, the sequence "]]>", both kinds of quotes, letters of
    // several scripts and a symbol that takes two UTF-16 units, so a slip in escaping or in
    // counting bytes would show.
    const QString city = QString::fromUtf8("Rock & Roll <Zürich> ]]> \"q\" 'a' 東京 🌧");
    m.favouriteCity = {city, "Oslo"};
    m.miaLocalita = "Bar & Grill";
    m.vibraMode = false;
    m.showNumMaxInterst = 7;
    ASSERT_TRUE(prefs.writePreferences());
    EXPECT_TRUE(storedFile().contains("<defaultCity>Bar &amp; Grill</defaultCity>"));
    EXPECT_TRUE(storedFile().contains("<vibraMode>false</vibraMode>"));
    // The list comes without its favcity wrapper. Ampersands and angle brackets are escaped, while
    // quotes stay as they are, since they need no escaping in element text.
    EXPECT_EQ(prefs.favArray(),
              QString::fromUtf8(
                  "<city>Rock &amp; Roll &lt;Zürich&gt; ]]&gt; \"q\" 'a' 東京 🌧</city>"
                  "<city>Oslo</city>"));

    // With the old instance dropped, the values checked below can only have come from the file.
    // The reference m belongs to that instance, so a new one is taken after the read.
    Model::discardInstance();
    prefs.readPreferences();
    clock.flush();
    const Model& back = Model::instance();
    EXPECT_EQ(back.favouriteCity, QStringList({city, "Oslo"}));
    EXPECT_EQ(back.miaLocalita, "Bar & Grill");
    EXPECT_FALSE(back.vibraMode);
    EXPECT_EQ(back.showNumMaxInterst, 7);
    EXPECT_EQ(weatherRequests(), QStringList({"leggoXML Bar & Grill"}));
}

TEST_F(PreferencesFile, AMissingIdIsWrittenFirstThenOneRequest) {
    // An absent element and an empty one both count as having no id.
    for (const char* stored : {"", "<uniqueUserID></uniqueUserID>"}) {
        SCOPED_TRACE(stored);
        Model::discardInstance();
        calls.clear();
        const QString text =
            replaced(storedText, "<uniqueUserID>uid1.5</uniqueUserID>", QString(stored));
        // Computed afresh for this round, because the round before has used up a random number.
        const QString expectedId = Preferences::uniqueUserID(clock.epochMs(), nextFraction());
        // The first read applies the settings but finds no id, so one is written and the file is
        // read again; the request comes from that second read. The log therefore has "apply" twice
        // and "leggoXML" once.
        startWith(text);
        const QString newId = Model::instance().uniqueUserID;
        EXPECT_EQ(newId, expectedId);
        EXPECT_EQ(weatherRequests().size(), 1);
        // Asked only once the file held the id.
        EXPECT_EQ(fileAtRequest, replaced(storedText, "uid1.5", newId));
        // Both reads applied the settings.
        EXPECT_EQ(calls.count("apply"), 2);
    }
}

TEST_F(PreferencesFile, TheIdIsTimeDotNineDigitsAndNeverChanges) {
    const QString ms = QString::number(clock.epochMs());
    // The fraction is cut after nine digits, not rounded: 0.999999999999 gives "999999999". Zeros
    // straight after the point are kept, as in "0000001", but trailing ones are dropped, so 0.5
    // gives "5" and 0.0 gives nothing after the dot.
    const struct {
        double fraction;
        QString digits;
    } cases[] = {
        {0.123456789123, "123456789"}, {0.5, "5"}, {0.0000001, "0000001"},
        {0.999999999999, "999999999"}, {0.0, ""},  {0.25, "25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Preferences::uniqueUserID(clock.epochMs(), c.fraction),
                  "uid" + ms + "." + c.digits)
            << c.fraction;
    // Outside [0, 1) the fraction has no digits to give.
    for (double odd : {1.0, -0.5, std::nan("")})
        EXPECT_EQ(Preferences::uniqueUserID(clock.epochMs(), odd), "uid" + ms + ".") << odd;
    EXPECT_EQ(prefs.generateUniqueUserID(),
              Preferences::uniqueUserID(clock.epochMs(), nextFraction()));
    // An id the Model already holds is written as it is, not replaced by a new one.
    Model::instance().uniqueUserID = "uid1.5";
    prefs.writePreferences();
    EXPECT_TRUE(storedFile().contains("<uniqueUserID>uid1.5</uniqueUserID>"));
}

TEST_F(PreferencesFile, ADamagedFileIsSetAsideAndTheAppStartsAfresh) {
    const QByteArray good = *platform::FramedString::encode(storedText);
    // Each row breaks a different layer: first the count, then the encoding, then the XML and its
    // root. In the "not UTF-8" row the count of 3 is right and only the bytes are wrong; its
    // length is passed explicitly because the data starts with a zero byte. A document type is
    // refused although the text is well formed.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},
        {"one byte", QByteArray("\x01", 1)},
        {"count longer than the file", good.left(good.size() - 5)},
        {"bytes after the string", good + "junk"},
        {"not UTF-8", QByteArray("\x00\x03\xff\xfe\xfd", 5)},
        {"not XML", *platform::FramedString::encode("<tovrinPref><units>metric</tovrinPref>")},
        {"another root", *platform::FramedString::encode("<bvtDoc></bvtDoc>")},
        {"an undeclared entity",
         *platform::FramedString::encode("<tovrinPref>&nbsp;</tovrinPref>")},
        {"a document type", *platform::FramedString::encode(
                                "<!DOCTYPE t [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
                                "<tovrinPref><defaultCity>&b;</defaultCity></tovrinPref>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Model::discardInstance();
        calls.clear();
        // Copies set aside in earlier rounds must go, or the count of one below would not hold.
        // This removes the folder as well, so it is made again at the same path for the storage.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        storeBytes(c.bytes);
        prefs.initPreferences();
        clock.flush();
        // Kept for inspection, byte for byte.
        const QStringList aside = setAside();
        // Has to stop the test on failure, because first() on an empty list is not allowed.
        ASSERT_EQ(aside.size(), 1);
        QFile kept(QDir(dir.path()).filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);
        // As on a first run: the tutorial, the defaults written, one request.
        EXPECT_EQ(calls.count("startTutorial"), 1);
        // The id is newly made during start-up, so the expected text takes it from the Model.
        EXPECT_EQ(storedFile(), replaced(storedText, "uid1.5", Model::instance().uniqueUserID));
        EXPECT_EQ(weatherRequests(), QStringList({"leggoXML Milan, Italy"}));
    }
}

TEST_F(PreferencesFile, ATextTooLongForTheCountLeavesTheFileWhole) {
    store(storedText);
    const QByteArray before = storedBytes();
    Model& m = Model::instance();
    // With an id already set, the length of the text is left as the one reason for the write to
    // fail.
    m.uniqueUserID = "uid1.5";
    // The shortest entry, "<city>Favourite city 0</city>", takes 29 bytes, so 3000 of them need at
    // least 87000, well past the 65535 that the count can express.
    for (int i = 0; i < 3000; ++i)
        m.favouriteCity << QString("Favourite city %1").arg(i);
    // Differs from the stored Milan, Italy, so the request further down reveals whether the Model
    // or the old file was used.
    m.miaLocalita = "Paris";
    EXPECT_FALSE(prefs.writePreferences());
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(calls, QStringList({"updateAdEverElem"})); // the banner layout still follows

    // A write-and-read that cannot write goes on from the model instead of the stale file.
    calls.clear();
    prefs.writePreferencesAndGo();
    clock.flush();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(weatherRequests(), QStringList({"leggoXML Paris"}));
    EXPECT_TRUE(calls.contains("apply"));
    // Reading the old file back would have emptied this list, as it has no favourites.
    EXPECT_EQ(m.favouriteCity.size(), 3000);
}

TEST_F(PreferencesFile, AFileWithoutIdThatCannotTakeOneStillEndsInOneRequest) {
    // Just under the limit without an id; adding one would pass it.
    QString cities;
    QString text = replaced(storedText, "<uniqueUserID>uid1.5</uniqueUserID>", "");
    // Filling stops 21 to 42 bytes below the limit: 20 are held back here, and the loop ends when
    // another 22-byte entry would reach the remaining room. The id's two tags take 29 bytes by
    // themselves, and the id comes on top.
    const int room = 65535 - int(text.toUtf8().size()) - 20;
    const QString city = "<city>aaaaaaaaa</city>";
    // Characters can be counted as bytes here because the entries are plain ASCII.
    while (cities.size() + city.size() < room)
        cities += city;
    text = replaced(text, "<favcity></favcity>", "<favcity>" + cities + "</favcity>");
    // Past this size the text could not be framed, and store() would dereference an empty result.
    ASSERT_LE(text.toUtf8().size(), 65535);
    startWith(text);
    EXPECT_EQ(weatherRequests().size(), 1);
    // The failed write left the file as it was, still without an id, and start-up did not loop
    // trying to add one.
    EXPECT_EQ(storedFile(), text);
    EXPECT_FALSE(Model::instance().uniqueUserID.isEmpty()); // used for this run
}
