#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The app's command line.
struct CommandLine {
    bool headless = false;
    QSize size{480, 800};
    QString dataDir;
    QString config;
    QString lang;
    QString script;

    // Nothing, with a message in error, when the arguments are not understood.
    static std::optional<CommandLine> parse(const QStringList& args, QString* error);
    static QString usage();
};
