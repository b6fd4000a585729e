#include "platform/devices/FeedbackdHaptics.h"
#include "model/Model.h"
#include "model/VibrationAI.h"
#include "platform/devices/Vibrator.h"
#include "platform/io/Clock.h"
#include "support/FeedbackRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace {

// A session bus of the test's own, with nothing on it that could be started by name.
struct PrivateBus {
    PrivateBus() {
        const QString config = dir.filePath("bus.conf");
        QFile f(config);
        f.open(QIODevice::WriteOnly);
        f.write(QString("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                        "<auth>EXTERNAL</auth><policy context=\"default\">"
                        "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                    .arg(dir.path())
                    .toUtf8());
        f.close();
        daemon.start("dbus-daemon", {"--nofork", "--print-address=1", "--config-file=" + config});
        // The address is one line, which may come in more than one read.
        while (!daemon.canReadLine() && daemon.waitForReadyRead(10000)) {
        }
        address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        daemon.terminate();
        daemon.waitForFinished();
        for (const QString& name : names)
            QDBusConnection::disconnectFromBus(name);
    }
    QDBusConnection connect(const QString& name) {
        names << name;
        return QDBusConnection::connectToBus(address, name);
    }

    QTemporaryDir dir;
    QProcess daemon;
    QString address;
    QStringList names;
};

// The app's side and a recorder on feedbackd's name, on one private bus, on virtual time.
struct Phone {
    Phone() {
        EXPECT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
        QDBusConnection service = bus.connect("feedbackd");
        EXPECT_TRUE(service.registerService(platform::FeedbackdHaptics::service));
        EXPECT_TRUE(service.registerObject(platform::FeedbackdHaptics::path, &recorder,
                                           QDBusConnection::ExportAllSlots));
        haptics = std::make_unique<platform::FeedbackdHaptics>(clock, bus.connect("app"),
                                                               "app.brevant.Brevant");
    }
    // Waits for the bus, not for time: the bound only keeps a lost call from hanging the test.
    bool received(size_t n) {
        const QDeadlineTimer bound(20000);
        while (recorder.calls.size() < n && !bound.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return recorder.calls.size() == n;
    }

    PrivateBus bus;
    platform::VirtualClock clock;
    FeedbackRecorder recorder;
    std::unique_ptr<platform::FeedbackdHaptics> haptics;
};

} // namespace

// A tap's buzz is feedbackd's button event, felt and not heard; a longer vibration loops until
// its duration has passed on the app's clock, then is ended by the id feedbackd gave it.
TEST(FeedbackdHaptics, EachVibrationIsTheEventThatFitsIt) {
    Phone p;
    ASSERT_TRUE(p.haptics->available());
    p.haptics->vibrate(50);
    ASSERT_TRUE(p.received(1));
    const FeedbackRecorder::Call& tap = p.recorder.calls[0];
    EXPECT_EQ(tap.method, "TriggerFeedback");
    EXPECT_EQ(tap.appId, "app.brevant.Brevant");
    EXPECT_EQ(tap.event, "button-pressed");
    EXPECT_EQ(tap.profile, "quiet");
    EXPECT_EQ(tap.timeout, -1);

    p.haptics->vibrate(1500);
    ASSERT_TRUE(p.received(2));
    const FeedbackRecorder::Call long1 = p.recorder.calls[1];
    EXPECT_EQ(long1.event, "alarm-clock-elapsed");
    EXPECT_EQ(long1.profile, "quiet");
    EXPECT_EQ(long1.timeout, 2); // whole seconds, so that it ends even without the app
    // Just before the end: a buzz sent now arrives with nothing before it, as calls from one
    // connection keep their order; had the end been sent early, it would come first.
    p.clock.advance(1499);
    p.haptics->vibrate(20);
    ASSERT_TRUE(p.received(3));
    EXPECT_EQ(p.recorder.calls[2].event, "button-pressed");
    p.clock.advance(1);
    ASSERT_TRUE(p.received(4));
    EXPECT_EQ(p.recorder.calls[3].method, "EndFeedback");
    EXPECT_EQ(p.recorder.calls[3].id, long1.id);
}

// The app's vibration setting decides before the phone is asked; what is felt is still
// recorded as on a desktop.
TEST(FeedbackdHaptics, TheVibrationSettingStillGovernsIt) {
    Model::discardInstance();
    Phone p;
    platform::Vibrator& motor = platform::Vibrator::device();
    motor.clearHistory();
    motor.setOutput(p.haptics.get());
    VibrationAI vibration;
    Model::instance().vibraMode = false;
    vibration.vibra(50);
    Model::instance().vibraMode = true;
    vibration.vibra(40);
    const bool received = p.received(1);
    motor.setOutput(nullptr);
    ASSERT_TRUE(received);
    EXPECT_EQ(p.recorder.calls[0].event, "button-pressed");
    EXPECT_EQ(motor.history(), std::vector<int>{40});
    motor.clearHistory();
    Model::discardInstance();
}

// With no feedbackd on the bus, or no bus at all, nothing is sent and the log says so once.
TEST(FeedbackdHaptics, WithoutFeedbackdItDoesNothingAndSaysSoOnce) {
    static int told = 0;
    told = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            told += m.contains("feedbackd") ? 1 : 0;
        });
    PrivateBus bus;
    platform::VirtualClock clock;
    platform::FeedbackdHaptics lonely(clock, bus.connect("alone"), "app.brevant.Brevant");
    platform::FeedbackdHaptics unconnected(clock, QDBusConnection("never connected"),
                                           "app.brevant.Brevant");
    for (int ms : {50, 20, 1500}) {
        lonely.vibrate(ms);
        unconnected.vibrate(ms);
    }
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    clock.advance(2000);
    qInstallMessageHandler(previous);
    EXPECT_FALSE(lonely.available());
    EXPECT_FALSE(unconnected.available());
    EXPECT_EQ(told, 2); // once for each
}
