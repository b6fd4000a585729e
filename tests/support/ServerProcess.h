#pragma once

#include "ChildProcess.h"

#include <QString>
#include <QStringList>

// One of our servers, started on a free loopback port for a test and stopped with it.
class ServerProcess {
public:
    ServerProcess(const QString& program, const QStringList& args);
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    // Both streams as far as they go, for a message on a server that did not come up.
    QString output() const;

private:
    testsupport::ChildProcess process_;
    int port_ = 0;
};

// A blocking request to a test server's control routes (not through the app's client).
QByteArray controlRequest(const QString& method, const QString& url);
