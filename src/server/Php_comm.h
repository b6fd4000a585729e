#pragma once

#include "model/ReadReply.h"
#include "model/Reading.h"
#include "platform/io/Http.h"
#include "platform/scene/Clip.h"

#include <QDomDocument>

#include <list>

// The client of the maker server's reading scripts: posts this installation's reading, reads
// back the latest readings with the run-time parameters, and downloads new language packs.
// Invisible; a clip so that its events bubble to the controller. A read that fails raises
// "getTheDataFailedEvent", so that a refresh waiting for it can end.
class Php_comm : public platform::Clip {
    Q_OBJECT
public:
    Php_comm(platform::Clip* parent, platform::Http& http, QString makerBase);

    QString myJsonString;
    // myJsonString as read, once, when it arrived.
    ReadReply reply;
    QString previousReply;
    bool mod = false;
    QDomDocument xmlLangPackPub;

    void setTheData(const Reading& reading);
    void getTheData();
    void getNewLanguagePack();

private:
    // Every exchange has a request object of its own, so several can be in flight at once.
    platform::HttpRequest& newRequest();
    void onRead(const QByteArray& body);
    // A read that brought nothing: every value stays, and whoever waits for it hears so.
    void readFailed();
    void onLanguagePack(const QByteArray& body);

    platform::Http& http_;
    QString base_;
    std::list<platform::HttpRequest> requests_;
};
