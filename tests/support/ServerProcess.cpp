#include "support/ServerProcess.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QUrl>

#include <httplib.h>

ServerProcess::ServerProcess(const QString& program, QStringList args) {
    process_.setProgram(program);
    process_.setArguments(args << "--port" << "0");
    process_.setStandardErrorFile(QProcess::nullDevice()); // request logs: not needed here
    process_.start();
    if (!process_.waitForStarted(10000)) return;
    static const QRegularExpression ready(R"(listening on (\d+))");
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000 && process_.state() == QProcess::Running) {
        process_.waitForReadyRead(100);
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        if (const auto m = ready.match(output_); m.hasMatch()) {
            port_ = m.captured(1).toInt();
            return;
        }
    }
}

ServerProcess::~ServerProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QByteArray controlRequest(const QString& method, const QString& url) {
    const QUrl u(url);
    httplib::Client client(u.host().toStdString(), u.port());
    const std::string target = u.path(QUrl::FullyEncoded).toStdString() +
                               (u.hasQuery() ? "?" + u.query(QUrl::FullyEncoded).toStdString() : "");
    const auto result = method == "POST" ? client.Post(target) : client.Get(target);
    return result ? QByteArray::fromStdString(result->body) : QByteArray();
}
