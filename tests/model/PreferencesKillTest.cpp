#include "ChildProcess.h"
#include "model/FramedXml.h"
#include "model/Model.h"
#include "model/Preferences.h"
#include "platform/io/Clock.h"
#include "platform/io/Storage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <iostream>

namespace {

const char* const writerDirVariable = "BREVANT_PREFERENCES_WRITER_DIR";

// What write number n holds: a favourites list whose length follows n, so that every write
// has another content and another size, up to most of what the count can hold.
void fillModel(Model& m, int n) {
    m.uniqueUserID = QStringLiteral("uid1700000000000.123456789");
    m.favouriteCity.clear();
    for (int i = 0; i < n; ++i)
        m.favouriteCity << QStringLiteral("City %1 & <Co>").arg(i);
}
constexpr int longestList = 1500;

// The writer shows nothing.
struct NoScreen : PreferencesHost {
    void startTutorial() override {}
    void applyPreferences(bool) override {}
    void updateAdEverElem() override {}
};

} // namespace

// The child of the test below: writes the preferences in a tight loop until it is killed.
// It does nothing unless the test has started it.
TEST(PreferencesKill, DISABLED_WriterLoop) {
    const QString dirPath = qEnvironmentVariable(writerDirVariable);
    if (dirPath.isEmpty())
        GTEST_SKIP() << "started only by PreferencesKill.FileIsWholeAfterEveryKill";
    platform::VirtualClock clock;
    platform::Storage storage(clock, dirPath);
    NoScreen screen;
    Preferences prefs(storage, clock, screen);
    Model::discardInstance();
    Model& m = Model::instance();
    for (int n = QRandomGenerator::global()->bounded(longestList);; n = (n + 1) % longestList) {
        fillModel(m, n);
        if (!prefs.writePreferences())
            std::abort();
        if (n % 16 == 0)
            std::cout << "writing" << std::endl;
    }
}

TEST(PreferencesKill, FileIsWholeAfterEveryKill) {
    QTemporaryDir dir;
    const testsupport::ChildProcess::Environment env = {
        {writerDirVariable, dir.path().toStdString()}};
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const QString file = QDir(dir.path()).filePath(Model::PREFERENCES_XML);

    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testsupport::ChildProcess child(QCoreApplication::applicationFilePath().toStdString(),
                                        {"--gtest_also_run_disabled_tests",
                                         "--gtest_filter=PreferencesKill.DISABLED_WriterLoop"},
                                        env);
        // Once it is writing, let it run a random while: the kill lands wherever a write is.
        ASSERT_TRUE(child.waitForOutput("writing", std::chrono::seconds(60)))
            << child.startError() << child.standardOutput() << child.standardError();
        QThread::usleep(random.bounded(20000));
        child.signal(SIGKILL);
        ASSERT_EQ(child.wait(), testsupport::ExitStatus::signalled(SIGKILL));

        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const std::optional<FramedXml::Element> root =
            FramedXml::read(f.readAll(), QStringLiteral("tovrinPref"));
        ASSERT_TRUE(root) << "the file is not one whole framed preferences text";
        // And it is exactly one of the contents written.
        const FramedXml::Element* favcity = root->child(u"favcity");
        ASSERT_TRUE(favcity);
        Model::discardInstance();
        fillModel(Model::instance(), int(favcity->children.size()));
        f.seek(0);
        EXPECT_EQ(platform::FramedString::decode(f.readAll()),
                  Preferences::preferencesText(Model::instance()));
    }
    Model::discardInstance();
}
