/*
 * Starts a server program for a test on a port the system picks, and sends plain HTTP requests to
 * its control routes.
 */
#include "support/ServerProcess.h"

#include <QUrl>

#include <httplib.h>

namespace {

std::vector<std::string> withFreePort(const QStringList& args) {
    std::vector<std::string> arguments;
    for (const QString& arg : args)
        arguments.push_back(arg.toStdString());
    // Port 0 asks the system for a free port.
    arguments.insert(arguments.end(), {"--port", "0"});
    return arguments;
}

} // namespace

// process_ is declared before port_, so it exists before the wait for its port.
ServerProcess::ServerProcess(const QString& program, const QStringList& args)
    : process_(program.toStdString(), withFreePort(args)), port_(process_.waitUntilListening()) {}

QString ServerProcess::output() const {
    return QString::fromStdString(process_.startError() + process_.standardOutput() +
                                  process_.standardError());
}

QByteArray controlRequest(const QString& method, const QString& url) {
    const QUrl u(url);
    httplib::Client client(u.host().toStdString(), u.port());
    const std::string target =
        u.path(QUrl::FullyEncoded).toStdString() +
        (u.hasQuery() ? "?" + u.query(QUrl::FullyEncoded).toStdString() : "");
    const auto result = method == "POST" ? client.Post(target) : client.Get(target);
    // Empty when no response came; an error status still yields its body.
    return result ? QByteArray::fromStdString(result->body) : QByteArray();
}
