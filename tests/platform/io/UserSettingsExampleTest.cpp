#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// "section/key" for every key of an ini text; with commented set, also for the keys that are
// only shown commented out (";key=value"), as in the example.
QSet<QString> iniKeys(const QString& text, bool commented) {
    static const QRegularExpression keyLine(QStringLiteral("^(;?)([A-Za-z]\\w*)="));
    QSet<QString> keys;
    QString section;
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const auto m = keyLine.match(line);
        if (m.hasMatch() && (commented || m.captured(1).isEmpty()))
            keys << section + '/' + m.captured(2);
    }
    return keys;
}

QString describe(const QSet<QString>& keys) {
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    return sorted.join(' ');
}

} // namespace

// The commented example that is installed for users names every setting there is: the same
// keys as the built-in settings, and every key the code reads.
TEST(UserSettingsExample, NamesEverySettingOfTheApp) {
    const QSet<QString> example =
        iniKeys(readFile(BREVANT_SOURCE_DIR "/docs/brevant.ini.example"), true);
    const QSet<QString> defaults = iniKeys(readFile(":/config/defaults.ini"), false);
    ASSERT_FALSE(example.isEmpty());
    EXPECT_EQ(describe(example - defaults), "") << "in the example only";
    EXPECT_EQ(describe(defaults - example), "") << "not in the example";

    static const QRegularExpression read(
        QStringLiteral("\\.(?:value|integer|flag|list)\\(\"(\\w+)\", \"(\\w+)\""));
    QSet<QString> used;
    QDirIterator it(BREVANT_SOURCE_DIR "/src", {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString code = readFile(it.next());
        for (auto m = read.globalMatch(code); m.hasNext();) {
            const auto match = m.next();
            used << match.captured(1) + '/' + match.captured(2);
        }
    }
    EXPECT_GE(used.size(), 10);
    EXPECT_EQ(describe(used - example), "") << "read by the code, not in the example";
}
