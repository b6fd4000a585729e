/*
 * Holds settings as strings under "section/key", read from ini text. The constructor loads the
 * built-in defaults, and a later overlay replaces the keys it names and leaves the others as they
 * were. The typed readers fetch through value and convert at each call. userFile only builds a
 * path and opens nothing.
 */
#include "platform/io/Config.h"

#include <QFile>
#include <QStandardPaths>

namespace platform {

Config::Config() {
    overlay(QStringLiteral(":/config/defaults.ini"));
}

bool Config::overlay(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return overlayText(QString::fromUtf8(f.readAll()));
}

bool Config::overlayText(const QString& text) {
    QString section;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        // Only whole lines are comments: in "a = 1 ; x" the value is "1 ; x".
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        // The first equals sign splits, so "a=b=c" stores "b=c" under a. A key before any section
        // is stored as "/a".
        values_.insert(section + '/' + line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return true;
}

// A key set to nothing gives an empty string, not the fallback.
QString Config::value(const QString& section, const QString& key, const QString& fallback) const {
    return values_.value(section + '/' + key, fallback);
}

QStringList Config::list(const QString& section, const QString& key) const {
    QStringList out;
    for (const QString& part : value(section, key).split(',', Qt::SkipEmptyParts))
        if (const QString t = part.trimmed(); !t.isEmpty())
            out << t;
    return out;
}

int Config::integer(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    // Missing, empty and partly numeric values such as "12px" fail to convert and give the
    // fallback.
    const int v = value(section, key).toInt(&ok);
    return ok ? v : fallback;
}

bool Config::flag(const QString& section, const QString& key, bool fallback) const {
    const QString v = value(section, key).toLower();
    if (v == "true" || v == "1" || v == "yes")
        return true;
    if (v == "false" || v == "0" || v == "no")
        return false;
    return fallback;
}

Config& Config::app() {
    // Built on first use; an overlay on the returned reference is seen by later readers
    // everywhere.
    static Config config;
    return config;
}

QString Config::userFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/brevant/brevant.ini");
}

} // namespace platform
