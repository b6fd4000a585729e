#pragma once

#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <functional>

namespace platform {

class Stage;
class StageView;
class Clip;

// Drives the app from a script, one command a line (times in real milliseconds, positions in
// design units): wait, tap, press, move, release, swipe, key, type, screenshot, dump, quit.
class ScriptRunner : public QObject {
    Q_OBJECT
public:
    ScriptRunner(Stage& stage, StageView& view, std::function<QJsonObject()> modelDump);

    bool load(const QString& path, QString* error);
    void setLines(const QStringList& lines) { lines_ = lines; }
    void start();

    // The display tree as the dump writes it.
    static QJsonArray dumpNodes(const Clip& root);

signals:
    void finished(int exitCode);

private:
    void next();
    void fail(const QString& message);
    void swipeStep(QPointF from, QPointF to, int steps, int i, int stepMs);

    Stage& stage_;
    StageView& view_;
    std::function<QJsonObject()> modelDump_;
    QStringList lines_;
    int at_ = 0;
};

} // namespace platform
