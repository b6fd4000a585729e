/*
 * Fetches one document from the maker server. getTheData posts to the URL built from base and
 * suffix, and onReply stores the myJson value before raising parseDocumentEvent, so a listener
 * finds the new text in myJsonString.
 */
#include "server/Php_doc.h"

#include "server/UrlVariables.h"

Php_doc::Php_doc(platform::Clip* parent, platform::Http& http, QString makerBase, QString suffix)
    : platform::Clip(parent, QStringLiteral("php_doc")), http_(http), base_(std::move(makerBase)),
      suffix_(std::move(suffix)) {
    setVisible(false);
}

QUrl Php_doc::documentUrl() const {
    return QUrl(base_ + QStringLiteral("/tovrinLab/read_document") + suffix_ +
                QStringLiteral(".php"));
}

void Php_doc::getTheData() {
    requests_.remove_if([](const platform::HttpRequest& r) { return !r.pending(); });
    // As for every script of the maker server, only a 200 is a reply.
    platform::HttpRequest& request =
        requests_.emplace_back(http_, platform::HttpRequest::Accepts::Only200);
    request.onReply = [this](const QByteArray& body) { onReply(body); };
    request.post(documentUrl(), {});
}

void Php_doc::onReply(const QByteArray& body) {
    const auto vars = UrlVariables::parse(body);
    // A body that is not in the name=value form raises no event, and the earlier text stays.
    if (!vars)
        return;
    myJsonString = UrlVariables::value(*vars, QStringLiteral("myJson"));
    dispatch(QStringLiteral("parseDocumentEvent"));
}
