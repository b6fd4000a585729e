#include "lang/LangPacks.h"

#include "ads/Tracker.h"
#include "lang/LangPack.h"
#include "model/Model.h"
#include "model/Preferences.h"
#include "platform/controls/InputRestriction.h"
#include "server/Php_comm.h"

namespace {

// A pack whose charset lets nothing through would leave the city field untypable; the
// embedded charset is the safe stand-in.
QString usableCharset(const QDomDocument& pack) {
    const QString charset = LangPack::charsetInput(pack);
    if (!platform::InputRestriction(charset).isEmpty())
        return charset;
    static const QString fallback =
        LangPack::charsetInput(LangPack::embedded({QStringLiteral("en")}));
    return fallback;
}

} // namespace

LangPacks::LangPacks(platform::Storage& storage, Preferences& preferences, Php_comm& php_comm,
                     Tracker& tracker, LanguageScreen& screen)
    : storage_(storage), preferences_(preferences), php_comm_(php_comm), tracker_(tracker),
      screen_(screen) {}

void LangPacks::loadEmbeddedLangPack() {
    takenBytes_.clear();
    readPackInUse(languagesInUse());
}

QString LangPacks::wantedLanguage() {
    const Model& m = Model::instance();
    return m.lang == QLatin1String("default") ? m.langDevice : m.lang;
}

QStringList LangPacks::languagesInUse() {
    return {wantedLanguage(), Model::instance().currLang};
}

void LangPacks::readPackInUse(const QStringList& codes) {
    Model::instance().localLangPack =
        takenBytes_.isEmpty() ? LangPack::embedded(codes) : LangPack::reread(takenBytes_, codes);
    readFor_ = codes;
}

void LangPacks::readLocalLangPack() {
    setLocalLangPack();
}

void LangPacks::setLocalLangPack() {
    Model& m = Model::instance();
    const QString en = QStringLiteral("en");
    const QString wanted = wantedLanguage();
    // Read for that language alone: the one on screen gives way to it just below.
    if (!readFor_.contains(wanted) && LangPack::languageNode(m.localLangPack, wanted).isNull())
        readPackInUse({wanted});
    const QString code = LangPack::languageNode(m.localLangPack, wanted).isNull() ? en : wanted;
    m.currLang = code;
    QDomElement node = LangPack::languageNode(m.localLangPack, code);
    if (node.isNull()) {
        node = LangPack::languageNode(m.localLangPack, en);
        m.currLang = en;
    }
    screen_.applyLanguage(node, m.currLang, usableCharset(m.localLangPack));
}

void LangPacks::readLangPack(std::optional<int> announced) {
    startRead(announced, true);
}

void LangPacks::readLangPackInit() {
    startRead(std::nullopt, false);
}

void LangPacks::readLangPackInitIfStored() {
    if (storage_.exists(Model::LANGUAGE_PACK_XML))
        readLangPackInit();
}

void LangPacks::startRead(std::optional<int> announced, bool check) {
    // Dropped, not queued: the read under way will apply or check what the file holds.
    if (load_.pending())
        return;
    load_ = storage_.load(Model::LANGUAGE_PACK_XML,
                          [this, announced, check](std::optional<QByteArray> bytes) {
                              onLangPackLoad(bytes, announced, check);
                          });
}

bool LangPacks::takeStoredPack(const std::optional<QByteArray>& bytes) {
    if (!bytes)
        return false; // gone since the read began: nothing to take
    if (!takenBytes_.isEmpty() && *bytes == takenBytes_)
        return true;
    const QStringList codes = languagesInUse();
    std::optional<QDomDocument> pack = LangPack::parse(*bytes, codes);
    if (!pack) {
        // Out of the way, so that the next read reply finds no stored pack and downloads a
        // fresh one; kept beside it rather than deleted.
        if (storage_.setAside(Model::LANGUAGE_PACK_XML).isEmpty())
            storage_.remove(Model::LANGUAGE_PACK_XML);
        return false;
    }
    Model& m = Model::instance();
    m.langDocVersion = *LangPack::version(*pack);
    m.localLangPack = std::move(*pack);
    takenBytes_ = *bytes;
    readFor_ = codes;
    return true;
}

void LangPacks::onLangPackLoad(const std::optional<QByteArray>& bytes, std::optional<int> announced,
                               bool check) {
    if (!takeStoredPack(bytes))
        return;
    const Model& m = Model::instance();
    if (check && announced && *announced > m.langDocVersion && !downloadWouldRepeat(*announced)) {
        // The pack just read stays the pack in use but is not applied: the newer one is.
        php_comm_.getNewLanguagePack();
        tracker_.tracciaPagina(QStringLiteral("/Bvt/LanguageVersion:") +
                               QString::number(*announced));
        return;
    }
    readLocalLangPack();
}

bool LangPacks::downloadWouldRepeat(int announced) const {
    return downloadedFor_ && announced <= *downloadedFor_;
}

void LangPacks::newLangPackFnct(const QDomDocument& xmlLangPackPub, std::optional<int> announced) {
    const Model& m = Model::instance();
    if (announced)
        downloadedFor_ = std::max(downloadedFor_.value_or(*announced), *announced);
    // A download that is no pack, or older than the stored one, leaves the file as it is.
    if (LangPack::isPack(xmlLangPackPub)) {
        const QByteArray bytes = xmlLangPackPub.toByteArray(-1);
        const bool older = storage_.exists(Model::LANGUAGE_PACK_XML) &&
                           *LangPack::version(xmlLangPackPub) < m.langDocVersion;
        if (!older && bytes.size() <= LangPack::maxBytes)
            storage_.write(Model::LANGUAGE_PACK_XML, bytes);
    }
    readLangPack(announced);
}

void LangPacks::clickRadioLangBtnFnct(const QString& val) {
    // The preferences read an empty choice as "default"; keep the two in step.
    Model::instance().lang = val.isEmpty() ? QStringLiteral("default") : val;
    preferences_.writePreferences();
    setLocalLangPack();
}
