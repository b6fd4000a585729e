#include "app/CommandLine.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using testsupport::ExitStatus;

struct AppRun {
    ExitStatus status;
    QString err;
    QJsonObject dump;
};

// Runs the real app headless with a script and reads back its dump.
AppRun runApp(const QStringList& args, const QString& script) {
    QTemporaryDir dir;
    const QString scriptPath = dir.filePath("s.script");
    QFile s(scriptPath);
    s.open(QIODevice::WriteOnly);
    s.write(QString(script).replace("DUMP", dir.filePath("d.json")).toUtf8());
    s.close();
    std::vector<std::string> arguments;
    for (const QString& a :
         QStringList{"--headless", "--data-dir", dir.filePath("data"), "--script", scriptPath} +
             args)
        arguments.push_back(a.toStdString());
    testsupport::ChildProcess p(BREVANT_BINARY_DIR "/brevant", arguments);
    AppRun r;
    r.status = p.wait(std::chrono::seconds(60));
    r.err = QString::fromStdString(p.startError() + p.standardError());
    QFile d(dir.filePath("d.json"));
    if (d.open(QIODevice::ReadOnly))
        r.dump = QJsonDocument::fromJson(d.readAll()).object();
    return r;
}

QJsonObject node(const QJsonObject& dump, const QString& path) {
    for (const auto& n : dump["nodes"].toArray())
        if (n.toObject()["path"].toString() == path)
            return n.toObject();
    return {};
}

} // namespace

TEST(CommandLine, ParsesEveryOptionAndRejectsNonsense) {
    QString err;
    const auto cl = CommandLine::parse({"brevant", "--headless", "--size", "540x960", "--data-dir",
                                        "d", "--config", "c.ini", "--lang", "ar", "--script", "s"},
                                       &err);
    ASSERT_TRUE(cl);
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->size, QSize(540, 960));
    EXPECT_EQ(cl->lang, "ar");
    for (const QStringList& bad : {QStringList{"b", "--size", "480"},
                                   {"b", "--size", "0x0"},
                                   {"b", "--lang"},
                                   {"b", "--bogus"}})
        EXPECT_FALSE(CommandLine::parse(bad, &err)) << bad.join(' ').toStdString();
}

TEST(CommandLine, DumpShowsTheEdgeLayoutOfTheScreen) {
    const struct {
        const char* size;
        double bg, menu, popUp, tutorial;
    } cases[] = {
        {"480x854", 218, 758, 217, -86},
        {"854x480", 218, 758, 217, -86},
        {"600x800", 245, 731, 244, -59},
    };
    for (const auto& c : cases) {
        const AppRun r = runApp({"--size", c.size}, "dump DUMP\nquit\n");
        ASSERT_EQ(r.status, ExitStatus::exited(0)) << r.err.toStdString();
        EXPECT_EQ(node(r.dump, "bg")["y"].toDouble(), c.bg) << c.size;
        EXPECT_EQ(node(r.dump, "myMenu")["y"].toDouble(), c.menu) << c.size;
        EXPECT_EQ(node(r.dump, "popUpMeteo")["y"].toDouble(), c.popUp) << c.size;
        EXPECT_EQ(node(r.dump, "popUpMessage")["y"].toDouble(), c.popUp) << c.size;
        EXPECT_EQ(node(r.dump, "tutorial")["y"].toDouble(), c.tutorial) << c.size;
        // The dial's bounds follow it down the screen: 480 wide, centred where it stands.
        EXPECT_EQ(node(r.dump, "bg")["bounds"].toArray(), (QJsonArray{0, c.bg - 240, 480, 480}))
            << c.size;
        EXPECT_EQ(node(r.dump, "bg/clock/lS")["class"].toString(), "Picture");
        EXPECT_EQ(node(r.dump, "bg")["class"].toString(), "OrologioBG");
        EXPECT_EQ(r.dump["model"].toObject()["miaLocalita"].toString(), "Milan, Italy");
    }
}

TEST(CommandLine, ScriptErrorsStopWithTheLineNumber) {
    const AppRun r = runApp({}, "wait 10\n\nfly 1 2\nquit\n");
    EXPECT_EQ(r.status, ExitStatus::exited(2));
    EXPECT_TRUE(r.err.contains("line 3")) << r.err.toStdString();
    const AppRun lost = runApp({}, "# no such element\ntap @bg/clock/nowhere\nquit\n");
    EXPECT_EQ(lost.status, ExitStatus::exited(2));
    EXPECT_TRUE(lost.err.contains("line 2: no element @bg/clock/nowhere"))
        << lost.err.toStdString();
    EXPECT_EQ(runApp({}, "key back\nwait 5000\n").status,
              ExitStatus::exited(0)); // Back on the home screen leaves
}
