// Choosing the language, handing it to the widgets, and the stored pack with its version
// check, on virtual time with a real private folder.
#include "lang/LangPacks.h"
#include "ads/Tracker.h"
#include "lang/LangPack.h"
#include "model/LangText.h"
#include "model/Model.h"
#include "model/Preferences.h"
#include "platform/io/Clock.h"
#include "platform/io/Storage.h"
#include "platform/scene/Stage.h"
#include "server/Php_comm.h"
#include "support/FakeHttp.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QString kFile = Model::LANGUAGE_PACK_XML;

// A small pack whose texts say which version they come from.
QByteArray packXml(int version, const QString& charset = "a-z") {
    const QString v = QString::number(version);
    return QStringLiteral("<bvtlangpack><languages><version>%1</version>"
                          "<charsetInput>%2</charsetInput><list><lang><code>en</code>"
                          "<label>English</label></lang></list>"
                          "<en><Ok>Ok %1</Ok><labelPrev/></en><it><Ok>Va bene %1</Ok></it>"
                          "</languages></bvtlangpack>")
        .arg(v, charset)
        .toUtf8();
}

QDomDocument packDoc(int version) {
    QDomDocument d;
    d.setContent(packXml(version));
    return d;
}

std::optional<int> announcing(const QString& langPack4Ver) {
    return ReadReply::parse(
               QStringLiteral(R"({"param":{"langPack4Ver":%1},"righe":[]})").arg(langPack4Ver))
        .langPack4Ver;
}

// The packs with the real peers they talk to: the preferences file, the maker server's client
// and the tracker, whose requests are answered by nobody. The screen is this fixture.
class LangPacksTest : public ::testing::Test, public LanguageScreen, public PreferencesHost {
protected:
    void SetUp() override {
        Model::discardInstance();
        Model& m = Model::instance();
        m.localLangPack = LangPack::embedded();
        m.langDevice = "en";
        m.bvtLP = "http://maker.test/tovrinLab/bvt_4_lp.php";
        packs = makePacks();
    }
    void TearDown() override {
        packs.reset();
        Model::discardInstance();
    }

    std::unique_ptr<LangPacks> makePacks() {
        return std::make_unique<LangPacks>(storage, preferences, *php_comm, tracker, *this);
    }

    // The last widget in line tells what was applied: the language and its "Ok" text.
    void applyLanguage(const QDomElement& node, const QString& code,
                       const QString& charsetInput) override {
        applied.push_back(Model::instance().currLang + ": " + LangText::text(node, "Ok"));
        appliedCode = code;
        charset = charsetInput;
        if (onApply)
            onApply(node);
    }
    void startTutorial() override {}
    void applyPreferences(bool) override {}
    void updateAdEverElem() override { written.push_back(Model::instance().lang); }

    // What went to the network, in order: pack downloads and tracked pages.
    std::vector<QString> log() const {
        std::vector<QString> out;
        for (const auto& s : http.sent) {
            const QString url = s.request.url.toString(QUrl::FullyEncoded);
            if (url == Model::instance().bvtLP)
                out.push_back("getNewLanguagePack");
            else if (const qsizetype at = url.indexOf("LanguageVersion%3A"); at >= 0)
                out.push_back("/Bvt/LanguageVersion:" +
                              url.mid(at + 18).section(QRegularExpression("[^0-9]"), 0, 0));
            else
                out.push_back(url);
        }
        return out;
    }
    int downloads() const { return int(std::ranges::count(log(), QString("getNewLanguagePack"))); }

    // Writes a stored pack and reads it with the version check, as a read reply would.
    void checkStored(const QByteArray& stored, std::optional<int> announced) {
        ASSERT_TRUE(storage.write(kFile, stored));
        packs->readLangPack(announced);
        clock.flush();
    }

    std::optional<int> storedVersion() const {
        QFile f(storage.path(kFile));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        const std::optional<QDomDocument> pack = LangPack::parse(f.readAll(), {"en"});
        return pack ? LangPack::version(*pack) : std::nullopt;
    }

    QTemporaryDir dir;
    platform::VirtualClock clock;
    platform::Storage storage{clock, dir.path()};
    FakeHttp http{clock};
    platform::Stage stage{clock};
    platform::Clip* root = new platform::Clip(stage, "root");
    Php_comm* php_comm = new Php_comm(root, http, "http://maker.test");
    Tracker tracker{http, "http://tracker.test", "7"};
    Preferences preferences{storage, clock, *this};
    std::unique_ptr<LangPacks> packs;
    std::vector<QString> applied;
    std::vector<QString> written; // the language each preferences write stored
    QString appliedCode;
    QString charset;
    std::function<void(const QDomElement&)> onApply;
};

TEST_F(LangPacksTest, ChoosesFromTheChoiceAndTheDevice) {
    const struct {
        const char* lang;
        const char* device;
        const char* currLang;
        const char* settings; // the text of the key "Settings" handed over
    } cases[] = {
        {"default", "it", "it", "Impostazioni"},
        {"default", "ja", "en", "Settings"},
        {"default", "", "en", "Settings"},
        {"ru", "it", "ru", "Настройки"},
        {"en", "it", "en", "Settings"},
        {"xx", "it", "en", "Settings"},
        // The pack's header elements are no languages, whatever the preferences say.
        {"list", "it", "en", "Settings"},
        {"default", "version", "en", "Settings"},
    };
    for (const auto& c : cases) {
        Model& m = Model::instance();
        m.lang = c.lang;
        m.langDevice = c.device;
        QString settings;
        onApply = [&](const QDomElement& node) { settings = LangText::text(node, "Settings"); };
        packs->readLocalLangPack();
        EXPECT_EQ(m.currLang, QString(c.currLang)) << c.lang << "/" << c.device;
        EXPECT_EQ(appliedCode, m.currLang);
        EXPECT_EQ(settings, QString::fromUtf8(c.settings)) << c.lang << "/" << c.device;
        EXPECT_EQ(charset, QString::fromUtf8("A-Z a-z À-ÿ Ā-ǿ , Ѐ-ҁ Ҋ-ԝ"));
    }
}

TEST_F(LangPacksTest, OlderStoredPackIsDownloadedOnceThenApplied) {
    checkStored(packXml(129), announcing("130"));
    EXPECT_EQ(log(), (std::vector<QString>{"getNewLanguagePack", "/Bvt/LanguageVersion:130"}));
    EXPECT_TRUE(applied.empty()); // read, kept in use, but the newer pack is awaited
    EXPECT_EQ(Model::instance().langDocVersion, 129);
    EXPECT_EQ(LangPack::version(Model::instance().localLangPack), 129);

    packs->newLangPackFnct(packDoc(130), announcing("130"));
    clock.flush();
    EXPECT_EQ(log().size(), 2u); // no second download
    EXPECT_EQ(applied, std::vector<QString>{"en: Ok 130"});
    EXPECT_EQ(Model::instance().langDocVersion, 130);
    // Stored as the bare document: raw UTF-8, no count in front.
    QFile f(storage.path(kFile));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("<bvtlangpack>"));
    EXPECT_EQ(storedVersion(), 130);
}

TEST_F(LangPacksTest, FirstDownloadRoundTripsTheWholePack) {
    // The real pack as the server sends it, declaration and Arabic included, with no stored
    // pack yet: stored, read back and applied in the saved language.
    Model::instance().lang = "ar";
    const QDomDocument download = LangPack::embedded();
    packs->newLangPackFnct(download, announcing("129"));
    clock.flush();
    const QString arabicOk = LangText::text(LangPack::languageNode(download, "ar"), "Ok");
    ASSERT_FALSE(arabicOk.isEmpty());
    EXPECT_EQ(applied, std::vector<QString>{"ar: " + arabicOk});
    EXPECT_EQ(Model::instance().langDocVersion, 129);
    EXPECT_TRUE(log().empty());
}

TEST_F(LangPacksTest, WhatTheReplyAnnouncesDecidesTheDownload) {
    const struct {
        std::optional<int> announced;
        bool download;
    } cases[] = {
        {announcing("130"), true},
        {announcing("\"130\""), true}, // as text
        {announcing("\" 131 \""), true},
        {announcing("129"), false}, // equal: the stored pack is applied
        {announcing("128"), false},
        {announcing("130.5"), false}, // not a whole number: unreadable
        {announcing("\"130abc\""), false},
        {announcing("null"), false},
        {announcing("true"), false},
        {announcing("1e300"), false},
        {ReadReply::parse(R"({"param":{}})").langPack4Ver, false},
        {ReadReply::parse(R"({"param":"langPack4Ver=130"})").langPack4Ver, false},
        {ReadReply::parse("not json").langPack4Ver, false},
        {std::nullopt, false}, // before the first reply
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.announced.value_or(-1));
        http.sent.clear();
        applied.clear();
        checkStored(packXml(129), c.announced);
        EXPECT_EQ(!log().empty(), c.download);
        EXPECT_EQ(applied.empty(), c.download);
    }
}

TEST_F(LangPacksTest, ServerStillServingAnOlderPackIsNotAskedAgainInTheRun) {
    checkStored(packXml(129), announcing("130"));
    // That download failed: nothing arrived, so the next reply asks again.
    packs->readLangPack(announcing("130"));
    clock.flush();
    EXPECT_EQ(downloads(), 2);
    // It arrives, still at 129: it is applied, and later replies do not ask for it again.
    packs->newLangPackFnct(packDoc(129), announcing("130"));
    clock.flush();
    packs->readLangPack(announcing("130"));
    clock.flush();
    EXPECT_EQ(downloads(), 2);
    EXPECT_EQ(applied, (std::vector<QString>{"en: Ok 129", "en: Ok 129"}));
    // A higher announcement is a new version: asked for once more.
    packs->readLangPack(announcing("131"));
    clock.flush();
    EXPECT_EQ(downloads(), 3);
    EXPECT_EQ(log().back(), "/Bvt/LanguageVersion:131");
}

TEST_F(LangPacksTest, ReadDuringAReadIsDropped) {
    ASSERT_TRUE(storage.write(kFile, packXml(129)));
    packs->readLangPackInit();
    EXPECT_TRUE(packs->readLangPackIsInLoadMode());
    packs->readLangPack(announcing("130")); // the version check of this reply does not happen
    packs->readLangPackInit();
    clock.flush();
    EXPECT_FALSE(packs->readLangPackIsInLoadMode());
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(applied, std::vector<QString>{"en: Ok 129"});
    // Once the read is over the next one runs.
    packs->readLangPack(announcing("130"));
    clock.flush();
    EXPECT_EQ(log().front(), "getNewLanguagePack");
}

TEST_F(LangPacksTest, UnusableStoredFileKeepsThePackInUseAndMakesWayForADownload) {
    const QByteArray damaged[] = {
        packXml(130).left(60),                // cut short
        QByteArray("\xff\xfe<bvtlangpack/>"), // not UTF-8
        "<html><body>Service unavailable</body></html>",
        QByteArray(packXml(130)).replace("<en>", "<fr>").replace("</en>", "</fr>"), // no English
        QByteArray(packXml(130)).replace("<version>130", "<version>new"),
        // Broken in a language that is not read for the one shown.
        QByteArray(packXml(130)).replace("</it>", "</fr>"),
        QByteArray("\x01\x2c", 2) + packXml(130), // framed like the preferences
        QByteArray(LangPack::maxBytes + 1, ' ') + packXml(130),
        // Nested far deeper than a pack is, inside a pack that is otherwise whole.
        QByteArray(packXml(130))
            .replace("<en>", "<en>" + QByteArray("<x>").repeated(50000) +
                                 QByteArray("</x>").repeated(50000)),
        "",
    };
    for (const QByteArray& bytes : damaged) {
        http.sent.clear();
        applied.clear();
        Model::instance().langDocVersion = 7;
        checkStored(bytes, announcing("130"));
        EXPECT_TRUE(log().empty()) << bytes.left(30).toStdString(); // check skipped
        EXPECT_TRUE(applied.empty());
        EXPECT_EQ(LangPack::version(Model::instance().localLangPack), 129); // the embedded one
        EXPECT_EQ(Model::instance().langDocVersion, 7);
        EXPECT_FALSE(storage.exists(kFile)) << "set aside, so the next reply downloads";
        EXPECT_FALSE(packs->readLangPackIsInLoadMode());
    }
    // The next download is stored and applied as usual.
    packs->newLangPackFnct(packDoc(130), announcing("130"));
    clock.flush();
    EXPECT_EQ(applied, std::vector<QString>{"en: Ok 130"});
}

TEST_F(LangPacksTest, ADownloadNeverReplacesTheStoredPackWithSomethingWorse) {
    checkStored(packXml(130), announcing("130"));
    ASSERT_EQ(applied.size(), 1u);
    QDomDocument notAPack;
    notAPack.setContent(QByteArray("<html><p>oops</p></html>"));
    for (const QDomDocument& download : {packDoc(128), notAPack}) {
        packs->newLangPackFnct(download, announcing("130"));
        clock.flush();
        EXPECT_EQ(storedVersion(), 130);
    }
    EXPECT_EQ(applied, (std::vector<QString>{"en: Ok 130", "en: Ok 130", "en: Ok 130"}));
    EXPECT_TRUE(log().empty());
}

TEST_F(LangPacksTest, MissingFileAppliesNothing) {
    packs->readLangPackInit();
    clock.flush();
    packs->readLangPack(announcing("130"));
    clock.flush();
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(log().empty());
    EXPECT_FALSE(packs->readLangPackIsInLoadMode());
}

TEST_F(LangPacksTest, StoredPackAppliedAtTheFirstFetchInTheSavedLanguage) {
    ASSERT_TRUE(storage.write(kFile, packXml(131, "")));
    Model::instance().lang = "it";
    packs->readLangPackInit();
    clock.flush();
    EXPECT_EQ(applied, std::vector<QString>{"it: Va bene 131"});
    EXPECT_EQ(Model::instance().langDocVersion, 131);
    // A pack whose charset lets nothing through does not lock the city field.
    EXPECT_EQ(charset, LangPack::charsetInput(LangPack::embedded()));
}

TEST_F(LangPacksTest, LanguageButtonsWriteThePreferencesThenApply) {
    packs->clickRadioLangBtnFnct("it");
    EXPECT_EQ(Model::instance().lang, "it");
    EXPECT_EQ(written, std::vector<QString>{"it"});
    EXPECT_EQ(applied, std::vector<QString>{
                           "it: " + LangText::text(
                                        LangPack::languageNode(LangPack::embedded(), "it"), "Ok")});
    EXPECT_EQ(Model::instance().currLang, "it");
    EXPECT_TRUE(storage.exists(Model::PREFERENCES_XML));
    packs->clickRadioLangBtnFnct("");
    EXPECT_EQ(Model::instance().lang, "default");
    EXPECT_EQ(Model::instance().currLang, "en");
    EXPECT_EQ(written, (std::vector<QString>{"it", "default"}));
}

TEST_F(LangPacksTest, AnotherLanguageIsReadFromThePackInUse) {
    // Each pack is read for the language shown; the one chosen next comes from that same pack,
    // and a language it lacks falls back to its own English.
    packs->loadEmbeddedLangPack();
    packs->readLocalLangPack();
    packs->clickRadioLangBtnFnct("ru");
    EXPECT_EQ(applied.back(),
              "ru: " + LangText::text(LangPack::languageNode(LangPack::embedded(), "ru"), "Ok"));
    ASSERT_TRUE(storage.write(kFile, packXml(131)));
    packs->readLangPackInit();
    clock.flush();
    EXPECT_EQ(applied.back(), "en: Ok 131");
    packs->clickRadioLangBtnFnct("it");
    EXPECT_EQ(applied.back(), "it: Va bene 131");
    packs->clickRadioLangBtnFnct("ru");
    EXPECT_EQ(applied.back(), "en: Ok 131");
}

TEST_F(LangPacksTest, APackAwaitingANewerOneStillHoldsTheLanguageOnScreen) {
    Model& m = Model::instance();
    m.langDevice = "de";
    packs->loadEmbeddedLangPack();
    packs->readLocalLangPack();
    const QString german = LangText::text("Settings");
    ASSERT_FALSE(german.isEmpty());
    // The saved choice arrives with the preferences, and the stored pack is older than the
    // server's: taken, not applied, so the German on screen is still looked up in it.
    m.lang = "it";
    checkStored(LangPack::embedded().toByteArray(-1), announcing("130"));
    ASSERT_EQ(log().front(), "getNewLanguagePack");
    EXPECT_EQ(m.currLang, "de");
    EXPECT_EQ(LangText::text("Settings"), german);
}

TEST_F(LangPacksTest, ALoadFinishingAfterTheOwnerIsGoneIsIgnored) {
    ASSERT_TRUE(storage.write(kFile, packXml(130)));
    packs->readLangPackInit();
    packs.reset();
    clock.flush();
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(Model::instance().langDocVersion, 0);
}

} // namespace
