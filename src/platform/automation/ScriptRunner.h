#pragma once

#include "platform/io/Clock.h"

#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <functional>

namespace platform {

class Stage;
class StageView;
class Clip;
class DeviceAnswers;

// Drives the app from a script, one command a line (times in milliseconds of the stage's
// clock, real ones in the app; positions in design units, or "@path" for the centre of an
// element): wait, tap, press, move, release, swipe, key, type, screenshot, dump, pick,
// camera, quit.
class ScriptRunner : public QObject {
    Q_OBJECT
public:
    ScriptRunner(Stage& stage, StageView& view, std::function<QJsonObject()> modelDump);
    ~ScriptRunner() override;

    bool load(const QString& path, QString* error);
    void setLines(const QStringList& lines) { lines_ = lines; }
    // Where "pick FILE" and "camera FILE" leave their files for the device's next requests.
    void setDeviceAnswers(DeviceAnswers* answers) { answers_ = answers; }
    void start();

    // The display tree as the dump writes it.
    static QJsonArray dumpNodes(const Clip& root);

signals:
    void finished(int exitCode);

private:
    // One line of the script, and its words.
    struct Line {
        QString text;
        QStringList words;
        // What follows the command word: a file name may hold spaces.
        QString rest() const;
    };
    // What a command leaves to the runner: read the next line at once, wait for the
    // continuation the command has set up, or stop (the command has said how).
    enum class Then { Next, Waits, Stop };
    using Command = Then (ScriptRunner::*)(const Line&);
    static Command commandFor(const QString& name);

    Then wait(const Line& line);
    Then touch(const Line& line); // tap, press, move, release
    Then swipe(const Line& line);
    Then key(const Line& line);
    Then type(const Line& line);
    Then screenshot(const Line& line);
    Then dump(const Line& line);
    Then answer(const Line& line); // pick, camera
    Then frames(const Line& line); // frames start, frames stop NAME
    Then quit(const Line& line);
    Then stop(const QString& message);

    void next();
    void fail(const QString& message);
    void swipeStep(QPointF from, QPointF to, int steps, int i, int stepMs);
    void after(int ms, std::function<void()> fn);

    Stage& stage_;
    StageView& view_;
    std::function<QJsonObject()> modelDump_;
    QStringList lines_;
    int at_ = 0;
    Timer timer_;
    std::function<void()> pending_; // what timer_ runs next
    DeviceAnswers* answers_ = nullptr;
    // What "frames start" has seen so far: the frames that followed another, and the longest
    // time between two of them.
    struct FrameCount {
        bool on = false;
        int frames = 0;
        qint64 worstMs = 0;
    } frames_;
};

} // namespace platform
