/*
 * Tests the command line at two levels. CommandLine::parse is called directly for the values it
 * yields and the input it refuses, while the built program is started as a child process for what
 * shows only from outside: exit status, both output streams, the folders used and the JSON dump a
 * script asks for. For script runs, runApp writes the script, waits for the child and hands back
 * status, error text and dump, and node then picks one element out of the dump by its path.
 */
#include "app/CommandLine.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using testsupport::ExitStatus;

// What is kept of a run after its temporary folder is gone.
struct AppRun {
    ExitStatus status;
    QString err;
    QJsonObject dump;
};

std::vector<std::string> toStd(const QStringList& args) {
    std::vector<std::string> out;
    for (const QString& a : args)
        out.push_back(a.toStdString());
    return out;
}

// Runs the real app headless with a script and reads back its dump. Without a data folder
// of its own the app uses the one its XDG variables name, which the caller then sets.
AppRun runApp(const QStringList& args, const QString& script,
              const testsupport::ChildProcess::Environment& env = {}) {
    // Deleted with its contents on return, so no data passes from one run to the next unless the
    // caller's environment names a folder that outlives the call.
    QTemporaryDir dir;
    const QString scriptPath = dir.filePath("s.script");
    QFile s(scriptPath);
    s.open(QIODevice::WriteOnly);
    // The word DUMP stands for a path known only here. The replacement is case-sensitive, so in
    // "dump DUMP" the command stays and only the argument becomes the path of d.json. DUMP
    // anywhere else in a script would be replaced as well.
    s.write(QString(script).replace("DUMP", dir.filePath("d.json")).toUtf8());
    // Closing writes out what is still buffered, so the child finds the whole script when it opens
    // the file.
    s.close();
    const QStringList dataDir =
        env.empty() ? QStringList{"--data-dir", dir.filePath("data")} : QStringList{};
    testsupport::ChildProcess p(
        BREVANT_BINARY_DIR "/brevant",
        toStd(QStringList{"--headless", "--script", scriptPath} + dataDir + args), env);
    AppRun r;
    r.status = p.wait(std::chrono::seconds(60));
    // A failure to start and the program's own error output end up in one string, so a failing
    // assertion can print either.
    r.err = QString::fromStdString(p.startError() + p.standardError());
    // A run that stops before its dump command leaves no file here, and dump then stays an empty
    // object.
    QFile d(dir.filePath("d.json"));
    if (d.open(QIODevice::ReadOnly))
        r.dump = QJsonDocument::fromJson(d.readAll()).object();
    return r;
}

// Returns the first element whose path matches. Without a match the result is an empty object,
// whose fields read as 0, false or an empty string, so an expectation of one of those values would
// also hold for an element that is absent from the dump.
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
    EXPECT_EQ(cl->request, CommandLine::Request::Run);
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->size, QSize(540, 960));
    EXPECT_TRUE(cl->sizeGiven);
    EXPECT_EQ(cl->dataDir, "d");
    EXPECT_EQ(cl->config, "c.ini");
    EXPECT_EQ(cl->lang, "ar");
    EXPECT_EQ(cl->script, "s");
    // The size has a default of 480 x 800, so sizeGiven is what tells a typed size from one left
    // out.
    const auto plain = CommandLine::parse({"brevant"}, &err);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->headless);
    EXPECT_EQ(plain->size, QSize(480, 800));
    EXPECT_FALSE(plain->sizeGiven);
    EXPECT_TRUE(plain->lang.isEmpty());
    // The sizes fail for a missing height, zero sides, a side of 15, a side of 8193, a minus sign
    // and a trailing newline. The other rows are options without their value, an unknown option
    // and stray words, one of them behind a bare "--".
    for (const QStringList& bad : {QStringList{"b", "--size", "480"},
                                   {"b", "--size", "0x0"},
                                   {"b", "--size", "15x800"},
                                   {"b", "--size", "480x8193"},
                                   {"b", "--size", "-480x800"},
                                   {"b", "--size", "480x800\n"},
                                   {"b", "--lang"},
                                   {"b", "--script"},
                                   {"b", "--bogus"},
                                   {"b", "stray"},
                                   {"b", "--headless", "--", "stray"}}) {
        // The same string serves all rows, so it is emptied first; otherwise the usage text of an
        // earlier row could satisfy the check below.
        err.clear();
        EXPECT_FALSE(CommandLine::parse(bad, &err)) << bad.join(' ').toStdString();
        EXPECT_TRUE(err.contains("usage: brevant")) << err.toStdString();
    }
}

// The packs are keyed by language alone, so a region in either spelling, as people and
// $LANG write it, comes down to the language; anything that is no language tag is refused.
TEST(CommandLine, LangTakesTheLanguageOfATag) {
    // For example, "pt_BR.UTF-8" loses region and encoding and gives "pt", and "ast" shows that
    // three letters pass. One letter, seven letters, an empty part after a separator, a path and a
    // trailing newline are refused.
    const struct {
        const char* given;
        const char* lang; // nullptr: refused
    } cases[] = {
        {"pt", "pt"},          {"pt-BR", "pt"},      {"pt_BR", "pt"},      {"PT_br", "pt"},
        {"pt_BR.UTF-8", "pt"}, {"sr@latin", "sr"},   {"zh-Hant-TW", "zh"}, {"ast", "ast"},
        {"", nullptr},         {"p", nullptr},       {"pt-", nullptr},     {"pt__BR", nullptr},
        {"C", nullptr},        {"english", nullptr}, {"../ar", nullptr},   {"ar\n", nullptr},
    };
    for (const auto& c : cases) {
        QString err;
        const auto cl = CommandLine::parse({"brevant", "--lang", c.given}, &err);
        if (!c.lang) {
            EXPECT_FALSE(cl) << c.given;
            continue;
        }
        ASSERT_TRUE(cl) << c.given << ": " << err.toStdString();
        EXPECT_EQ(cl->lang, c.lang) << c.given;
    }
}

// --help and --version answer on standard output and end at once with status 0, before any
// window, script or settings file is looked at.
TEST(CommandLine, AnswersHelpAndVersion) {
    // No such file exists, so an attempt to read it would show in the exit status or the error
    // output.
    const char* const missing = "/nonexistent/brevant.script";
    for (const char* help : {"--help", "-h"}) {
        testsupport::ChildProcess p(BREVANT_BINARY_DIR "/brevant", {help, "--script", missing});
        ASSERT_EQ(p.wait(std::chrono::seconds(30)), ExitStatus::exited(0)) << p.standardError();
        const QString out = QString::fromStdString(p.standardOutput());
        EXPECT_TRUE(out.startsWith("Usage: ")) << out.toStdString();
        for (const char* option :
             {"--help", "--version", "--headless", "--size <WxH>", "--data-dir <DIR>",
              "--config <FILE>", "--lang <CODE>", "--script <FILE>"})
            EXPECT_TRUE(out.contains(option)) << option;
        EXPECT_EQ(p.standardError(), "");
    }
    for (const char* version : {"--version", "-v"}) {
        // The other option stands before the flag here and after it in the loop above, so the
        // answer must not depend on their order.
        testsupport::ChildProcess p(BREVANT_BINARY_DIR "/brevant",
                                    {"--config", "/nonexistent.ini", version});
        ASSERT_EQ(p.wait(std::chrono::seconds(30)), ExitStatus::exited(0)) << p.standardError();
        EXPECT_EQ(p.standardOutput(), "brevant " BREVANT_VERSION "\n");
    }
}

// Without --data-dir the app keeps its files in $XDG_DATA_HOME/brevant/brevant, the folder
// earlier versions used, and reads $XDG_CONFIG_HOME/brevant/brevant.ini; --lang with a region
// reaches the app as the language alone.
TEST(CommandLine, UsesTheXdgFoldersAndTheLanguageOfATag) {
    QTemporaryDir home;
    // Opening a file for writing does not create its folder, so the folder has to be there first.
    QDir().mkpath(home.filePath("config/brevant"));
    QFile ini(home.filePath("config/brevant/brevant.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[app]\ndebug=true\n");
    ini.close();
    // Passing an environment also makes runApp leave out --data-dir, without which the XDG data
    // folder would not be put to use.
    const AppRun r = runApp({"--lang", "pt_BR"}, "wait 500\ndump DUMP\nquit\n",
                            {{"XDG_DATA_HOME", home.filePath("data").toStdString()},
                             {"XDG_CONFIG_HOME", home.filePath("config").toStdString()}});
    ASSERT_EQ(r.status, ExitStatus::exited(0)) << r.err.toStdString();
    EXPECT_EQ(r.dump["model"].toObject()["langDevice"].toString(), "pt");
    EXPECT_TRUE(node(r.dump, "console1")["visible"].toBool()); // the user's debug=true
    // isEmpty is also true for a folder that does not exist, so this shows both that the folder
    // was made and that something was stored in it.
    EXPECT_FALSE(QDir(home.filePath("data/brevant/brevant")).isEmpty());
}

TEST(CommandLine, DumpShowsTheEdgeLayoutOfTheScreen) {
    // Compared with the 600x800 row, a height of 854 adds 54, and each element moves by half of
    // that, 27: the dial goes up from 245 to 218, the menu down from 731 to 758, the pop-ups up
    // from 244 to 217 and the tutorial up from -59 to -86. The figures for 854x480 equal those for
    // 480x854, so the order of the two sides makes no difference.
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
