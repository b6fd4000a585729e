#include "server/Php_comm.h"

#include "model/LangText.h"
#include "model/Model.h"
#include "platform/io/BoundedXml.h"
#include "server/UrlVariables.h"

Php_comm::Php_comm(platform::Clip* parent, platform::Http& http, QString makerBase)
    : platform::Clip(parent, QStringLiteral("php_comm")), http_(http), base_(std::move(makerBase)) {
    setVisible(false);
}

platform::HttpRequest& Php_comm::newRequest() {
    requests_.remove_if([](const platform::HttpRequest& r) { return !r.pending(); });
    // Every status but 200 of the scripts is a failure, whatever body comes with it.
    return requests_.emplace_back(http_, platform::HttpRequest::Accepts::Only200);
}

void Php_comm::setTheData(const Reading& r) {
    mod = true;
    platform::HttpRequest& write = newRequest();
    write.onReply = [this](const QByteArray& body) {
        // Only a reply in the scripts' own form counts; no read follows a failed write.
        if (UrlVariables::parse(body))
            getTheData();
    };
    write.postForm(QUrl(base_ + QStringLiteral("/tovrinLab/plemyWrite.php")),
                   {{"metodo", "write"},
                    {"meteo_conditions", r.meteo_conditions},
                    {"my_location", r.my_location},
                    {"temperature", r.temperature},
                    {"humidity", r.humidity},
                    {"uuid", r.uuid}});
}

void Php_comm::getTheData() {
    platform::HttpRequest& read = newRequest();
    read.onReply = [this](const QByteArray& body) { onRead(body); };
    read.onFailure = [this] { readFailed(); };
    read.postForm(QUrl(base_ + QStringLiteral("/tovrinLab/plemyRead.php")),
                  {{"metodo", "read"}, {"rn", "30"}});
}

void Php_comm::readFailed() {
    dispatch(QStringLiteral("getTheDataFailedEvent"));
}

void Php_comm::onRead(const QByteArray& body) {
    const auto vars = UrlVariables::parse(body);
    if (!vars)
        return readFailed();
    previousReply = myJsonString;
    myJsonString = UrlVariables::value(*vars, QStringLiteral("myJson"));
    Model::instance().myJsonString = myJsonString;
    reply = ReadReply::parse(myJsonString);
    dispatch(QStringLiteral("parseDataEvent"));
    // The one-second re-read after a write is left out: after a write the client reads once.
    if (!(myJsonString == previousReply && mod))
        mod = false;
}

void Php_comm::getNewLanguagePack() {
    platform::HttpRequest& pack = newRequest();
    pack.onReply = [this](const QByteArray& body) { onLanguagePack(body); };
    pack.post(QUrl(Model::instance().bvtLP), {});
}

void Php_comm::onLanguagePack(const QByteArray& body) {
    const auto vars = UrlVariables::parse(body);
    if (!vars)
        return;
    // A pack too deep or too large to read safely is no pack: the one in use stays.
    const std::optional<QDomDocument> doc =
        platform::BoundedXml::parse(UrlVariables::languagePackText(*vars), LangText::packLimits);
    if (!doc)
        return;
    xmlLangPackPub = *doc;
    dispatch(QStringLiteral("newLangPackEvent"));
}
