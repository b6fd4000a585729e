#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The app's command line, read with Qt's parser so that it answers --help and --version like
// the desktop's other programs.
struct CommandLine {
    // What the program is asked for: to run, or only to describe itself.
    enum class Request { Run, Help, Version };

    Request request = Request::Run;
    bool headless = false;
    QSize size{480, 800};
    // Whether --size was given: without it a phone's compositor decides the size.
    bool sizeGiven = false;
    QString dataDir;
    QString config;
    QString lang; // the primary language subtag, lower case ("pt" for pt-BR), or empty
    QString script;

    // Nothing, with a message in error, when the arguments are not understood.
    static std::optional<CommandLine> parse(const QStringList& args, QString* error);
    static QString usage();
    // What --help and --version print. The help names the program as it was started, so the
    // application object must exist.
    static QString helpText();
    static QString versionText();
};
