#pragma once

#include "platform/Clip.h"
#include "platform/Http.h"

// The client of the maker server's service-document script. Invisible, like Php_comm.
class Php_doc : public platform::Clip {
    Q_OBJECT
public:
    Php_doc(platform::Clip* parent, platform::Http& http, QString makerBase, QString suffix);

    QString myJsonString;
    void getTheData();
    QUrl documentUrl() const;

private:
    platform::HttpRequest request_;
    QString base_, suffix_;
};
