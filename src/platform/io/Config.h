#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {

// The settings of the build: the compiled-in defaults, overridden key by key by the user's
// settings file and then by the file given on the command line.
class Config {
public:
    // Reads the compiled-in defaults.
    Config();
    // Lays the keys of an ini file over the current ones; false when it cannot be read.
    bool overlay(const QString& path);
    bool overlayText(const QString& text);

    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // A comma-separated value, trimmed, without empty entries.
    QStringList list(const QString& section, const QString& key) const;
    int integer(const QString& section, const QString& key, int fallback) const;
    bool flag(const QString& section, const QString& key, bool fallback) const;

    // The settings the running app uses.
    static Config& app();

    // The user's settings file, $XDG_CONFIG_HOME/brevant/brevant.ini.
    static QString userFile();

private:
    QHash<QString, QString> values_; // "section/key" -> value
};

} // namespace platform
