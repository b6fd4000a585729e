#include "server/Php_doc.h"

#include "server/UrlVariables.h"

Php_doc::Php_doc(platform::Clip* parent, platform::Http& http, QString makerBase, QString suffix)
    : platform::Clip(parent, QStringLiteral("php_doc")), request_(http),
      base_(std::move(makerBase)), suffix_(std::move(suffix)) {
    setVisible(false);
    request_.onReply = [this](const QByteArray& body) {
        const auto vars = UrlVariables::parse(body);
        if (!vars)
            return;
        myJsonString = UrlVariables::value(*vars, QStringLiteral("myJson"));
        dispatch(QStringLiteral("parseDocumentEvent"));
    };
}

QUrl Php_doc::documentUrl() const {
    return QUrl(base_ + QStringLiteral("/tovrinLab/read_document") + suffix_ +
                QStringLiteral(".php"));
}

void Php_doc::getTheData() {
    request_.post(documentUrl(), {});
}
