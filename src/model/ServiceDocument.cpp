#include "model/ServiceDocument.h"

#include "model/FramedXml.h"
#include "model/JsonNumber.h"
#include "model/Model.h"
#include "model/Preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using FramedXml::Element;
using FramedXml::element;
using FramedXml::textElement;

namespace {

QString listElement(const QString& name, const QString& itemName, const QStringList& items) {
    QString markup;
    for (const QString& item : items)
        markup += textElement(itemName, item);
    return element(name, markup);
}

// The item texts of a list in the file; nothing when the list is absent or empty.
std::optional<QStringList> listOf(const Element& root, QStringView name, QStringView itemName) {
    const Element* list = root.child(name);
    if (!list)
        return std::nullopt;
    QStringList items = list->childTexts(itemName);
    if (items.isEmpty())
        return std::nullopt;
    return items;
}

// The texts of a JSON array, its other entries skipped; nothing when it is not an array.
std::optional<QStringList> textsOf(const QJsonValue& v) {
    if (!v.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        if (e.isString())
            out.append(e.toString());
    return out;
}

} // namespace

ServiceDocument::ServiceDocument(platform::Storage& storage, Preferences& preferences,
                                 DocumentHost& host)
    : storage_(storage), preferences_(preferences), host_(host) {}

void ServiceDocument::initDocument() {
    if (storage_.exists(Model::DOCUMENT_XML))
        readDocument();
    else
        writeDocumentAndGo();
}

bool ServiceDocument::writeDocument() {
    // A text too long for the file's count is not written: the old file stays whole and the
    // model keeps the new values for this run.
    const std::optional<QByteArray> bytes =
        platform::FramedString::encode(documentText(Model::instance()));
    return bytes && storage_.write(Model::DOCUMENT_XML, *bytes);
}

void ServiceDocument::writeDocumentAndGo() {
    writeDocument();
    preferences_.initPreferences();
}

void ServiceDocument::readDocument() {
    load_ = storage_.load(Model::DOCUMENT_XML,
                          [this](std::optional<QByteArray> bytes) { onDocumentLoad(bytes); });
}

const QString ServiceDocument::rootName = QStringLiteral("bvtDoc");

void ServiceDocument::readInto(const Element& root) {
    Model& m = Model::instance();
    const Element* docVer = root.child(u"docVer");
    m.docVer = docVer ? FramedXml::leadingInteger(docVer->text.trimmed(), true) : 0;
    // An empty list would leave the app without a key or an ad unit: keep the built-in one.
    if (auto keys = listOf(root, u"wwolKeys", u"key"))
        m.wwolKeys = *keys;
    if (auto keys = listOf(root, u"owmKeys", u"key"))
        m.owmKeys = *keys;
    if (auto ads = listOf(root, u"adPubs", u"ad"))
        m.adPubs = *ads;
    if (const Element* adInterst = root.child(u"adInterst"))
        m.adInterst = adInterst->text;
}

void ServiceDocument::onDocumentLoad(const std::optional<QByteArray>& bytes) {
    const std::optional<Element> root = FramedXml::read(bytes, rootName);
    if (!root) {
        // Keep the damaged file for inspection and go on as on a first run, rather than stop
        // start-up here at every start from now on.
        if (storage_.exists(Model::DOCUMENT_XML))
            storage_.setAside(Model::DOCUMENT_XML);
        writeDocumentAndGo();
        return;
    }
    readInto(*root);
    controlDocVersion(false, true, std::nullopt, Model::instance().docVer);
    preferences_.initPreferences();
}

void ServiceDocument::populateDocument(const QString& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject())
        return; // nothing usable arrived: the local lists stay in use
    const QJsonObject o = doc.object();
    Model& m = Model::instance();

    if (auto keys = textsOf(o.value(u"wwolKeys")); keys && !keys->isEmpty())
        m.wwolKeys = *keys;
    if (auto keys = textsOf(o.value(u"owmKeys")); keys && !keys->isEmpty())
        m.owmKeys = *keys;
    // Written over position by position: entries beyond those received stay.
    const QJsonValue adPubs = o.value(u"adPubs");
    if (adPubs.isArray()) {
        const QJsonArray ads = adPubs.toArray();
        for (qsizetype i = 0; i < ads.size(); ++i) {
            if (!ads[i].isString())
                continue;
            if (i < m.adPubs.size())
                m.adPubs[i] = ads[i].toString();
            else
                m.adPubs.append(ads[i].toString());
        }
    }
    const QJsonValue adInterst = o.value(u"adInterst");
    if (adInterst.isString())
        m.adInterst = adInterst.toString();
    if (const auto docVer = JsonNumber::real(o.value(u"docVer")))
        m.docVer = JsonNumber::clampedInt(*docVer);

    writeDocument();
}

void ServiceDocument::controlDocVersion(bool serverReplyGiven, bool localVersionGiven,
                                        const std::optional<ReadReply>& serverReply,
                                        double localVersion) {
    VersionSlots& s = controlDocVer_;
    if (serverReplyGiven && serverReply) {
        s.serverReplyKnown = true;
        s.serverReply = serverReply;
    }
    if (localVersionGiven) {
        s.localVersionKnown = true;
        s.localVersion = localVersion;
    }
    if (!s.serverReplyKnown || !s.localVersionKnown || !s.serverReply)
        return;
    const std::optional<double>& serverVersion = s.serverReply->docVer;
    if (!serverVersion || *serverVersion <= s.localVersion)
        return;
    host_.getNewDocument();
}

QString ServiceDocument::documentText(const Model& m) {
    return element(rootName,
                   listElement(QStringLiteral("wwolKeys"), QStringLiteral("key"), m.wwolKeys) +
                       listElement(QStringLiteral("owmKeys"), QStringLiteral("key"), m.owmKeys) +
                       listElement(QStringLiteral("adPubs"), QStringLiteral("ad"), m.adPubs) +
                       textElement(QStringLiteral("adInterst"), m.adInterst) +
                       textElement(QStringLiteral("docVer"), QString::number(m.docVer)));
}
