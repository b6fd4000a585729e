/*
 * Runs a script of text lines against the stage and reports the end through finished: 0 for a
 * normal end, 2 for a failure. The lines must be in place before start, which has next work
 * through them from at_. Commands that take no time run in one loop; wait and swipe leave it and
 * come back to next through a Qt timer, with at_ already on the following line. A dump walks the
 * clip tree into a flat JSON array, beside the model's JSON.
 */
#include "platform/ScriptRunner.h"

#include "platform/Picture.h"
#include "platform/Stage.h"
#include "platform/StageView.h"
#include "platform/TextField.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace platform {

namespace {

double tidy(double v) {
    const double r = std::round(v * 10000.0) / 10000.0;
    return r == 0 ? 0 : r; // no "-0" in the dump
}

// Writes the clips below the given one, not that clip itself. Each parent comes before its own
// children, and the array stays flat: only the path tells where a clip belongs.
void dumpInto(const Clip& clip, QJsonArray& out) {
    for (Clip* c : clip.children()) {
        QJsonObject n{{"path", c->path()},
                      {"class", c->className()},
                      {"x", tidy(c->x())},
                      {"y", tidy(c->y())},
                      {"scaleX", tidy(c->scaleX())},
                      {"scaleY", tidy(c->scaleY())},
                      {"rotation", tidy(c->rotation())},
                      {"alpha", tidy(c->alpha())},
                      {"visible", c->visible()}};
        if (auto* f = dynamic_cast<FrameClip*>(c))
            n.insert("frame", f->currentLabel().isEmpty() ? QJsonValue(f->currentFrame())
                                                          : QJsonValue(f->currentLabel()));
        if (auto* t = dynamic_cast<TextField*>(c)) n.insert("text", t->text());
        out.append(n);
        dumpInto(*c, out);
    }
}

// QSaveFile puts the bytes in a temporary file and replaces the target only at commit; after a
// short write commit is skipped and an existing file stays whole.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

} // namespace

ScriptRunner::ScriptRunner(Stage& stage, StageView& view, std::function<QJsonObject()> modelDump)
    : stage_(stage), view_(view), modelDump_(std::move(modelDump)) {}

bool ScriptRunner::load(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error) *error = QStringLiteral("cannot read script %1").arg(path);
        return false;
    }
    lines_ = QString::fromUtf8(f.readAll()).split('\n');
    return true;
}

QJsonArray ScriptRunner::dumpNodes(const Clip& root) {
    QJsonArray nodes;
    dumpInto(root, nodes);
    return nodes;
}

// The first command waits for the event loop, so the caller can still connect to finished after
// this call, even for an empty script.
void ScriptRunner::start() { QTimer::singleShot(0, this, &ScriptRunner::next); }

// next has moved at_ past the line it is running, so at_ is that line's number counted from one.
// This only reports; the caller must return to end the run.
void ScriptRunner::fail(const QString& message) {
    std::fprintf(stderr, "script line %d: %s\n", at_, qPrintable(message));
    emit finished(2);
}

void ScriptRunner::next() {
    while (at_ < lines_.size()) {
        const QString line = lines_[at_++].trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        const QString cmd = w[0];
        auto num = [&](int i, bool* ok) { return i < w.size() ? w[i].toDouble(ok) : (*ok = false, 0.0); };
        bool ok = true, ok2 = true;
        if (cmd == "wait") {
            const double ms = num(1, &ok);
            if (!ok || ms < 0) return fail("wait needs a time in milliseconds");
            QTimer::singleShot(int(ms), this, &ScriptRunner::next);
            return;
        }
        // A tap is a press and a release at one point, in that order; the stage needs both to make
        // a click.
        if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
            const QPointF p(num(1, &ok), num(2, &ok2));
            if (!ok || !ok2) return fail(cmd + " needs X Y");
            if (cmd == "tap" || cmd == "press") stage_.press(p);
            if (cmd == "move") stage_.move(p);
            if (cmd == "tap" || cmd == "release") stage_.release(p);
            continue;
        }
        if (cmd == "swipe") {
            bool a, b, c, d;
            const QPointF from(num(1, &a), num(2, &b)), to(num(3, &c), num(4, &d));
            if (!(a && b && c && d)) return fail("swipe needs X1 Y1 X2 Y2 [MS]");
            const double ms = w.size() > 5 ? num(5, &ok) : 250;
            if (!ok || ms < 0) return fail("swipe time must be milliseconds");
            // About one step per 16 ms and at least one, so a time of 0 doesn't divide by zero:
            // 250 ms gives 15 steps, 16 ms apart.
            const int steps = std::max(1, int(ms / 16));
            stage_.press(from);
            swipeStep(from, to, steps, 1, int(ms / steps));
            return;
        }
        if (cmd == "key") {
            const QString k = w.value(1);
            if (k == "back") {
                if (!stage_.keyDown(Key::Back)) emit view_.backNotConsumed();
            } else if (k == "menu") {
                stage_.keyDown(Key::Menu);
            } else if (k == "enter") {
                stage_.keyDown(Key::Enter);
            } else {
                return fail("key must be back, menu or enter");
            }
            continue;
        }
        if (cmd == "type") {
            // Taken from the line and not from the split words, which would lose repeated spaces
            // inside the text.
            stage_.typeText(line.mid(line.indexOf(' ') + 1));
            continue;
        }
        if (cmd == "screenshot") {
            if (w.size() < 2) return fail("screenshot needs a file name");
            const QString file = line.mid(line.indexOf(' ') + 1);
            if (!view_.screenshot().save(file, "PNG")) return fail("cannot write " + file);
            continue;
        }
        if (cmd == "dump") {
            if (w.size() < 2) return fail("dump needs a file name");
            const QString file = line.mid(line.indexOf(' ') + 1);
            QJsonObject all{{"model", modelDump_ ? modelDump_() : QJsonObject()},
                            {"nodes", stage_.root() ? dumpNodes(*stage_.root()) : QJsonArray()}};
            if (!writeFile(file, QJsonDocument(all).toJson(QJsonDocument::Indented)))
                return fail("cannot write " + file);
            continue;
        }
        if (cmd == "quit") {
            emit finished(0);
            return;
        }
        return fail("unknown command \"" + cmd + "\"");
    }
    emit finished(0);
}

// Points 1 to steps - 1 are moves and the last is the release, after which the script goes on.
// From x 0 to 150 in 15 steps, point 3 is at 30; the cast keeps 3 / 15 from becoming 0.
void ScriptRunner::swipeStep(QPointF from, QPointF to, int steps, int i, int stepMs) {
    const QPointF at = from + (to - from) * (double(i) / steps);
    if (i >= steps) {
        stage_.release(to);
        QTimer::singleShot(0, this, &ScriptRunner::next);
        return;
    }
    stage_.move(at);
    QTimer::singleShot(stepMs, this, [=, this] { swipeStep(from, to, steps, i + 1, stepMs); });
}

} // namespace platform
