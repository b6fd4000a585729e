#pragma once

#include "platform/io/Http.h"
#include "platform/scene/Clip.h"

#include <list>

// The client of the maker server's service-document script. Invisible, like Php_comm.
class Php_doc : public platform::Clip {
    Q_OBJECT
public:
    Php_doc(platform::Clip* parent, platform::Http& http, QString makerBase, QString suffix);

    QString myJsonString;
    void getTheData();
    QUrl documentUrl() const;

private:
    void onReply(const QByteArray& body);

    platform::Http& http_;
    QString base_, suffix_;
    // A request object per exchange: a second request never drops one in flight.
    std::list<platform::HttpRequest> requests_;
};
