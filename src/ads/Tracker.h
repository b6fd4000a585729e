#pragma once

#include "platform/io/Http.h"

#include <QString>

#include <list>

// Page views of the app's few tracked actions, sent with the Matomo HTTP tracking API to the
// configured tracker. Without a tracker address nothing is sent. Fire and forget.
class Tracker {
public:
    Tracker(platform::Http& http, QString trackerBase, QString siteId);

    void tracciaPagina(const QString& path);
    // The request a page view is sent as; empty when no tracker is configured.
    QUrl pageViewUrl(const QString& path) const;

private:
    platform::Http& http_;
    QString base_, siteId_;
    std::list<platform::HttpRequest> inFlight_;
};
