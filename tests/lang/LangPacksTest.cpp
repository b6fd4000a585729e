// Choosing the language, handing it to the widgets, and the stored pack with its version
// check, on virtual time with a real private folder.
#include "lang/LangPacks.h"
#include "lang/LangPack.h"
#include "lang/LangText.h"
#include "model/Model.h"
#include "platform/Clock.h"
#include "platform/Storage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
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

QString announcing(const QString& langPack4Ver) {
    return QStringLiteral(R"({"param":{"langPack4Ver":%1},"righe":[]})").arg(langPack4Ver);
}

class LangPacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Model::discardInstance();
        Model& m = Model::instance();
        m.localLangPack = LangPack::embedded();
        m.langDevice = "en";
        packs = makePacks();
    }
    void TearDown() override {
        packs.reset();
        Model::discardInstance();
    }

    std::unique_ptr<LangPacks> makePacks() {
        auto p = std::make_unique<LangPacks>(
            storage, LangPacks::Hooks{
                         .writePreferences = [this] { log.push_back("writePreferences"); },
                         .getNewLanguagePack = [this] { log.push_back("getNewLanguagePack"); },
                         .tracciaPagina = [this](const QString& path) { log.push_back(path); },
                         .attachPopulateData = [this] { log.push_back("attachPopulateData"); },
                         .getTheData = [this] { log.push_back("getTheData"); },
                     });
        // The last widget in line tells what was applied: the language and its "Ok" text.
        p->receivers.infoPage = [this](const QDomElement& node) {
            applied.push_back(Model::instance().currLang + ": " + LangText::text(node, "Ok"));
        };
        p->receivers.cityChooserCharset = [this](const QString& c) { charset = c; };
        return p;
    }

    // Writes a stored pack and reads it with the version check, as a read reply would.
    void checkStored(const QByteArray& stored, const QString& json) {
        ASSERT_TRUE(storage.write(kFile, stored));
        Model::instance().myJsonString = json;
        packs->readLangPack();
        clock.flush();
    }

    std::optional<int> storedVersion() const {
        QFile f(storage.path(kFile));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        const std::optional<QDomDocument> pack = LangPack::parse(f.readAll());
        return pack ? LangPack::version(*pack) : std::nullopt;
    }

    QTemporaryDir dir;
    platform::VirtualClock clock;
    platform::Storage storage{clock, dir.path()};
    std::unique_ptr<LangPacks> packs;
    std::vector<QString> log;
    std::vector<QString> applied;
    QString charset;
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
        packs->receivers.settingPage = [&](const QDomElement& node) {
            settings = LangText::text(node, "Settings");
        };
        packs->readLocalLangPack();
        EXPECT_EQ(m.currLang, QString(c.currLang)) << c.lang << "/" << c.device;
        EXPECT_EQ(settings, QString::fromUtf8(c.settings)) << c.lang << "/" << c.device;
        EXPECT_EQ(charset, QString::fromUtf8("A-Z a-z À-ÿ Ā-ǿ , Ѐ-ҁ Ҋ-ԝ"));
    }
}

TEST_F(LangPacksTest, HandsOverInOrderAndSkipsEmptySlots) {
    std::vector<QString> order;
    LangReceivers& r = packs->receivers;
    auto node = [&](const char* name) {
        return [&order, name](const QDomElement& n) {
            order.push_back(QString(name) + (n.tagName() == "de" ? "" : "?"));
        };
    };
    auto plain = [&](const char* name) { return [&order, name] { order.push_back(name); }; };
    r.tutorial = node("tutorial");
    r.cityChooserCharset = [&](const QString& c) { order.push_back("charset " + c); };
    r.dayOfWeek = node("dayOfWeek");
    r.clockFace = plain("clockFace");
    r.dateIndicator = plain("dateIndicator");
    r.socialList = node("socialList");
    r.settingPage = node("settingPage");
    r.menu = node("menu");
    r.photoPage = node("photoPage");
    bool readingRendered = true;
    r.photoOverlayReady = [&] { return readingRendered; };
    r.photoOverlay = plain("photoOverlay");
    r.cityChooser = node("cityChooser");
    r.forecastPage = node("forecastPage");
    r.languageButtons = [&](const QString& code) { order.push_back("languageButtons " + code); };
    r.infoPage = node("infoPage");

    Model::instance().lang = "de";
    packs->setLocalLangPack();
    std::vector<QString> expected{
        "tutorial",           QString::fromUtf8("charset A-Z a-z À-ÿ Ā-ǿ , Ѐ-ҁ Ҋ-ԝ"),
        "dayOfWeek",          "clockFace",
        "dateIndicator",      "socialList",
        "settingPage",        "menu",
        "photoPage",          "photoOverlay",
        "cityChooser",        "forecastPage",
        "languageButtons de", "infoPage"};
    EXPECT_EQ(order, expected);

    // A menu not built yet, and no reading rendered: both pass their turn.
    order.clear();
    r.menu = nullptr;
    readingRendered = false;
    packs->setLocalLangPack();
    std::erase(expected, "menu");
    std::erase(expected, "photoOverlay");
    EXPECT_EQ(order, expected);
}

TEST_F(LangPacksTest, OlderStoredPackIsDownloadedOnceThenApplied) {
    checkStored(packXml(129), announcing("130"));
    EXPECT_EQ(log, (std::vector<QString>{"getNewLanguagePack", "/Bvt/LanguageVersion:130"}));
    EXPECT_TRUE(applied.empty()); // read, kept in use, but the newer pack is awaited
    EXPECT_EQ(Model::instance().langDocVersion, 129);
    EXPECT_EQ(LangPack::version(Model::instance().localLangPack), 129);

    packs->newLangPackFnct(packDoc(130));
    clock.flush();
    EXPECT_EQ(log.size(), 2u); // no second download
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
    Model::instance().myJsonString = announcing("129");
    Model::instance().lang = "ar";
    const QDomDocument download = LangPack::embedded();
    packs->newLangPackFnct(download);
    clock.flush();
    const QString arabicOk = LangText::text(LangPack::languageNode(download, "ar"), "Ok");
    ASSERT_FALSE(arabicOk.isEmpty());
    EXPECT_EQ(applied, std::vector<QString>{"ar: " + arabicOk});
    EXPECT_EQ(Model::instance().langDocVersion, 129);
    EXPECT_TRUE(log.empty());
}

TEST_F(LangPacksTest, WhatTheReplyAnnouncesDecidesTheDownload) {
    const struct {
        QString json;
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
        {R"({"param":{}})", false},
        {R"({"param":"langPack4Ver=130"})", false},
        {"not json", false},
        {"", false}, // before the first reply
    };
    for (const auto& c : cases) {
        log.clear();
        applied.clear();
        checkStored(packXml(129), c.json);
        EXPECT_EQ(!log.empty(), c.download) << c.json.toStdString();
        EXPECT_EQ(applied.empty(), c.download) << c.json.toStdString();
    }
}

TEST_F(LangPacksTest, ServerStillServingAnOlderPackIsNotAskedAgainInTheRun) {
    checkStored(packXml(129), announcing("130"));
    // That download failed: nothing arrived, so the next reply asks again.
    packs->readLangPack();
    clock.flush();
    EXPECT_EQ(std::count(log.begin(), log.end(), "getNewLanguagePack"), 2);
    // It arrives, still at 129: it is applied, and later replies do not ask for it again.
    packs->newLangPackFnct(packDoc(129));
    clock.flush();
    packs->readLangPack();
    clock.flush();
    EXPECT_EQ(std::count(log.begin(), log.end(), "getNewLanguagePack"), 2);
    EXPECT_EQ(applied, (std::vector<QString>{"en: Ok 129", "en: Ok 129"}));
    // A higher announcement is a new version: asked for once more.
    Model::instance().myJsonString = announcing("131");
    packs->readLangPack();
    clock.flush();
    EXPECT_EQ(std::count(log.begin(), log.end(), "getNewLanguagePack"), 3);
    EXPECT_EQ(log.back(), "/Bvt/LanguageVersion:131");
}

TEST_F(LangPacksTest, ReadDuringAReadIsDropped) {
    ASSERT_TRUE(storage.write(kFile, packXml(129)));
    Model::instance().myJsonString = announcing("130");
    packs->readLangPackInit();
    EXPECT_TRUE(packs->readLangPackIsInLoadMode());
    packs->readLangPack(); // the version check of this reply does not happen
    packs->readLangPackInit();
    clock.flush();
    EXPECT_FALSE(packs->readLangPackIsInLoadMode());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(applied, std::vector<QString>{"en: Ok 129"});
    // Once the read is over the next one runs.
    packs->readLangPack();
    clock.flush();
    EXPECT_EQ(log.front(), "getNewLanguagePack");
}

TEST_F(LangPacksTest, UnusableStoredFileKeepsThePackInUseAndMakesWayForADownload) {
    const QByteArray damaged[] = {
        packXml(130).left(60),                // cut short
        QByteArray("\xff\xfe<bvtlangpack/>"), // not UTF-8
        "<html><body>Service unavailable</body></html>",
        QByteArray(packXml(130)).replace("<en>", "<fr>").replace("</en>", "</fr>"), // no English
        QByteArray(packXml(130)).replace("<version>130", "<version>new"),
        QByteArray("\x01\x2c", 2) + packXml(130), // framed like the preferences
        QByteArray(LangPack::maxBytes + 1, ' ') + packXml(130),
        "",
    };
    for (const QByteArray& bytes : damaged) {
        log.clear();
        applied.clear();
        Model::instance().langDocVersion = 7;
        checkStored(bytes, announcing("130"));
        EXPECT_TRUE(log.empty()) << bytes.left(30).toStdString(); // check skipped
        EXPECT_TRUE(applied.empty());
        EXPECT_EQ(LangPack::version(Model::instance().localLangPack), 129); // the embedded one
        EXPECT_EQ(Model::instance().langDocVersion, 7);
        EXPECT_FALSE(storage.exists(kFile)) << "set aside, so the next reply downloads";
        EXPECT_FALSE(packs->readLangPackIsInLoadMode());
    }
    // The next download is stored and applied as usual.
    packs->newLangPackFnct(packDoc(130));
    clock.flush();
    EXPECT_EQ(applied, std::vector<QString>{"en: Ok 130"});
}

TEST_F(LangPacksTest, ADownloadNeverReplacesTheStoredPackWithSomethingWorse) {
    checkStored(packXml(130), announcing("130"));
    ASSERT_EQ(applied.size(), 1u);
    QDomDocument notAPack;
    notAPack.setContent(QByteArray("<html><p>oops</p></html>"));
    for (const QDomDocument& download : {packDoc(128), notAPack}) {
        packs->newLangPackFnct(download);
        clock.flush();
        EXPECT_EQ(storedVersion(), 130);
    }
    EXPECT_EQ(applied, (std::vector<QString>{"en: Ok 130", "en: Ok 130", "en: Ok 130"}));
    EXPECT_TRUE(log.empty());
}

TEST_F(LangPacksTest, MissingFileAppliesNothing) {
    packs->readLangPackInit();
    clock.flush();
    packs->readLangPack();
    clock.flush();
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(log.empty());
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
    packs->receivers.languageButtons = [&](const QString& code) {
        log.push_back("buttons " + code);
    };
    packs->clickRadioLangBtnFnct("it");
    EXPECT_EQ(Model::instance().lang, "it");
    EXPECT_EQ(log, (std::vector<QString>{"writePreferences", "buttons it"}));
    EXPECT_EQ(Model::instance().currLang, "it");
    packs->clickRadioLangBtnFnct("");
    EXPECT_EQ(Model::instance().lang, "default");
    EXPECT_EQ(Model::instance().currLang, "en");

    log.clear();
    packs->updateLanguageFnct();
    EXPECT_EQ(log, (std::vector<QString>{"attachPopulateData", "getTheData"}));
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
