/*
 * Runs a script of text lines against the stage, looking up each line's first word in a table of
 * commands and calling the method found there. That method's answer tells next whether to read on,
 * to leave because a step is scheduled, or to leave because the run is over. Waits go through
 * after and a single timer on the stage's clock, which later calls next or swipeStep. The lines
 * must be in place before start; the end is reported through finished, with 0 for a normal end and
 * 2 for a failure.
 */
#include "platform/automation/ScriptRunner.h"

#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/devices/DeviceAnswers.h"
#include "platform/scene/AccessibleTree.h"
#include "platform/scene/SceneBounds.h"
#include "platform/scene/Stage.h"
#include "platform/scene/StageView.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace platform {

namespace {

// Rounds to 1 / unit: 0.123456 becomes 0.1235 with the default unit and 0.12 with 100.
double tidy(double v, double unit = 10000.0) {
    const double r = std::round(v * unit) / unit;
    return r == 0 ? 0 : r; // no "-0" in the dump
}

// Bounds to a hundredth of a design unit: finer is float noise of the transforms.
QJsonArray boundsJson(const QRectF& r) {
    return {tidy(r.x(), 100), tidy(r.y(), 100), tidy(r.width(), 100), tidy(r.height(), 100)};
}

bool finiteNumber(const QString& word, double* v) {
    bool ok = false;
    *v = word.toDouble(&ok);
    return ok && std::isfinite(*v);
}

// A position of a command at w[i]: "X Y" in design units, or "@path", the centre of that
// element as it is now. Moves i past it; on failure says why, or leaves the message empty
// when the words are simply not a position.
std::optional<QPointF> position(const Clip* root, const QStringList& w, qsizetype& i,
                                QString* why) {
    // A bare "@" names nothing and fails like an unknown path, with a message. i moves only on
    // success, so the caller can compare it with the word count to find leftover words.
    if (i < w.size() && w[i].startsWith('@')) {
        const QString path = w[i].mid(1);
        const Clip* c = root && !path.isEmpty() ? root->find(path) : nullptr;
        if (!c) {
            *why = "no element " + w[i];
            return std::nullopt;
        }
        ++i;
        return sceneBounds(*c).center();
    }
    double x, y;
    if (i + 1 < w.size() && finiteNumber(w[i], &x) && finiteNumber(w[i + 1], &y)) {
        i += 2;
        return QPointF(x, y);
    }
    return std::nullopt;
}

// Writes the clips below the given one, not that clip itself, each parent before its own children.
// The array is flat; the path tells where a clip belongs.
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
                      {"visible", c->visible()},
                      {"bounds", boundsJson(sceneBounds(*c))}};
        if (auto* f = dynamic_cast<FrameClip*>(c))
            n.insert("frame", f->currentLabel().isEmpty() ? QJsonValue(f->currentFrame())
                                                          : QJsonValue(f->currentLabel()));
        if (auto* t = dynamic_cast<TextField*>(c))
            n.insert("text", t->text());
        if (const QAccessible::Role role = c->accessible().role; role != QAccessible::NoRole) {
            n.insert("role", AccessibleTree::roleName(role));
            if (const QString name = c->accessibleName(); !name.isEmpty())
                n.insert("name", name);
        }
        out.append(n);
        dumpInto(*c, out);
    }
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

} // namespace

ScriptRunner::ScriptRunner(Stage& stage, StageView& view, std::function<QJsonObject()> modelDump)
    : stage_(stage), view_(view), modelDump_(std::move(modelDump)), timer_(stage.clock(), 0) {
    // Taken out before it runs: what it runs may schedule the next step.
    timer_.onTimeout = [this] { std::exchange(pending_, {})(); };
}

// The callback given to the clock uses this runner, so it has to be taken back before the runner
// is gone.
ScriptRunner::~ScriptRunner() {
    if (frames_.on)
        stage_.clock().watchFrames({});
}

bool ScriptRunner::load(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read script %1").arg(path);
        return false;
    }
    lines_ = QString::fromUtf8(f.readAll()).split('\n');
    return true;
}

QJsonArray ScriptRunner::dumpNodes(const Clip& root) {
    // Positions and scales are read straight from the clips: none may wait for its layout.
    root.stage().settleLayouts();
    QJsonArray nodes;
    dumpInto(root, nodes);
    return nodes;
}

void ScriptRunner::start() {
    after(0, [this] { next(); });
}

// Holds one step at a time: a new one replaces a step still pending. A command that calls this
// must return Then::Waits, or next would run on and a later command could replace its step.
void ScriptRunner::after(int ms, std::function<void()> fn) {
    timer_.stop();
    timer_.setDelay(ms);
    pending_ = std::move(fn);
    timer_.start();
}

// Only reports: a command must also return Then::Stop, as stop does, or next would go on with the
// following line.
void ScriptRunner::fail(const QString& message) {
    std::fprintf(stderr, "script line %d: %s\n", at_, qPrintable(message));
    emit finished(2);
}

// Cut from the whole line, so repeated spaces inside a text or file name stay as they are.
QString ScriptRunner::Line::rest() const {
    return text.mid(text.indexOf(' ') + 1);
}

// Matches the whole word, case included; an unknown name gives null, which next turns into a
// failure. A new command needs a row here and a method that takes a Line and returns a Then.
ScriptRunner::Command ScriptRunner::commandFor(const QString& name) {
    // Every command of the language, once; several names may share one reading.
    static const std::pair<QLatin1StringView, Command> table[] = {
        {QLatin1StringView("wait"), &ScriptRunner::wait},
        {QLatin1StringView("tap"), &ScriptRunner::touch},
        {QLatin1StringView("press"), &ScriptRunner::touch},
        {QLatin1StringView("move"), &ScriptRunner::touch},
        {QLatin1StringView("release"), &ScriptRunner::touch},
        {QLatin1StringView("swipe"), &ScriptRunner::swipe},
        {QLatin1StringView("key"), &ScriptRunner::key},
        {QLatin1StringView("type"), &ScriptRunner::type},
        {QLatin1StringView("screenshot"), &ScriptRunner::screenshot},
        {QLatin1StringView("dump"), &ScriptRunner::dump},
        {QLatin1StringView("pick"), &ScriptRunner::answer},
        {QLatin1StringView("camera"), &ScriptRunner::answer},
        {QLatin1StringView("frames"), &ScriptRunner::frames},
        {QLatin1StringView("quit"), &ScriptRunner::quit},
    };
    for (const auto& [word, command] : table)
        if (name == word)
            return command;
    return nullptr;
}

// at_ moves on before the command runs, so a command that waits resumes on the following line, and
// fail prints a line number counted from one.
void ScriptRunner::next() {
    while (at_ < lines_.size()) {
        const QString text = lines_[at_++].trimmed();
        if (text.isEmpty() || text.startsWith('#'))
            continue;
        const Line line{text, text.split(' ', Qt::SkipEmptyParts)};
        const Command command = commandFor(line.words[0]);
        if (!command) {
            fail("unknown command \"" + line.words[0] + "\"");
            return;
        }
        if ((this->*command)(line) != Then::Next)
            return;
    }
    emit finished(0);
}

ScriptRunner::Then ScriptRunner::stop(const QString& message) {
    fail(message);
    return Then::Stop;
}

ScriptRunner::Then ScriptRunner::wait(const Line& line) {
    double ms = 0;
    if (!finiteNumber(line.words.value(1), &ms) || ms < 0)
        return stop("wait needs a time in milliseconds");
    after(int(ms), [this] { next(); });
    return Then::Waits;
}

ScriptRunner::Then ScriptRunner::touch(const Line& line) {
    const QStringList& w = line.words;
    const QString& cmd = w[0];
    QString why;
    qsizetype i = 1;
    const auto p = position(stage_.root(), w, i, &why);
    // All words must be used up: "tap 10 20 30" leaves i at 3 of 4 words and fails.
    if (!p || i != w.size())
        return stop(why.isEmpty() ? cmd + " needs X Y or @path" : why);
    // A tap takes the first and the last branch: press, then release. An @path was resolved once,
    // so the release doesn't follow an element that the press moved.
    if (cmd == u"tap" || cmd == u"press")
        stage_.press(*p);
    if (cmd == u"move")
        stage_.move(*p);
    if (cmd == u"tap" || cmd == u"release")
        stage_.release(*p);
    return Then::Next;
}

ScriptRunner::Then ScriptRunner::swipe(const Line& line) {
    const QStringList& w = line.words;
    const Clip* root = stage_.root();
    const QString usage = QStringLiteral("swipe needs X1 Y1 X2 Y2 [MS] or @path DX DY [MS]");
    QString why;
    qsizetype i = 1;
    const auto from = position(root, w, i, &why);
    if (!from)
        return stop(why.isEmpty() ? usage : why);
    std::optional<QPointF> to;
    // For "swipe @a 30 -10 400" with the centre of @a at (100, 50), the end is (130, 40). A second
    // @path goes to the other branch.
    if (w[1].startsWith('@') && i < w.size() && !w[i].startsWith('@')) {
        // From an element by an offset: an end of X2 Y2 would mean nothing there.
        double dx, dy;
        if (i + 1 >= w.size() || !finiteNumber(w[i], &dx) || !finiteNumber(w[i + 1], &dy))
            return stop(usage);
        to = *from + QPointF(dx, dy);
        i += 2;
    } else {
        to = position(root, w, i, &why);
        if (!to)
            return stop(why.isEmpty() ? usage : why);
    }
    double ms = 250;
    if (i < w.size() && (!finiteNumber(w[i++], &ms) || ms < 0))
        return stop("swipe time must be milliseconds");
    if (i != w.size())
        return stop(usage);
    // A step a frame or so; the finger lifts when the whole time has passed.
    const int steps = std::max(1, int(ms / 16));
    // 400 ms gives 25 steps of 16 ms, and the default 250 gives 15 of 16; a time of 0 still has
    // one step, so nothing is divided by zero.
    const int stepMs = int(ms / steps);
    stage_.press(*from);
    after(stepMs, [=, this, from = *from, to = *to] { swipeStep(from, to, steps, 1, stepMs); });
    return Then::Waits;
}

ScriptRunner::Then ScriptRunner::key(const Line& line) {
    const QString k = line.words.value(1);
    if (k == u"back") {
        if (!stage_.keyDown(Key::Back))
            emit view_.backNotConsumed();
    } else if (k == u"menu") {
        stage_.keyDown(Key::Menu);
    } else if (k == u"enter") {
        // As on the keyboard: the focused control first.
        if (!stage_.activateFocus())
            stage_.keyDown(Key::Enter);
    } else if (k == u"tab" || k == u"backtab") {
        stage_.moveFocus(k == u"backtab");
    } else if (k == u"space") {
        stage_.activateFocus();
    } else {
        return stop("key must be back, menu, enter, tab, backtab or space");
    }
    return Then::Next;
}

ScriptRunner::Then ScriptRunner::type(const Line& line) {
    stage_.typeText(line.rest());
    return Then::Next;
}

ScriptRunner::Then ScriptRunner::screenshot(const Line& line) {
    if (line.words.size() < 2)
        return stop("screenshot needs a file name");
    const QString file = line.rest();
    if (!view_.screenshot().save(file, "PNG"))
        return stop("cannot write " + file);
    return Then::Next;
}

ScriptRunner::Then ScriptRunner::dump(const Line& line) {
    if (line.words.size() < 2)
        return stop("dump needs a file name");
    const QString file = line.rest();
    QJsonObject all{{"model", modelDump_ ? modelDump_() : QJsonObject()},
                    {"nodes", stage_.root() ? dumpNodes(*stage_.root()) : QJsonArray()}};
    if (!writeFile(file, QJsonDocument(all).toJson(QJsonDocument::Indented)))
        return stop("cannot write " + file);
    return Then::Next;
}

ScriptRunner::Then ScriptRunner::answer(const Line& line) {
    const QString& cmd = line.words[0];
    if (line.words.size() < 2)
        return stop(cmd + " needs a file name");
    if (!answers_)
        return stop(cmd + ": this app takes no pictures");
    // A relative name is resolved against the working directory now, not when the answer is taken.
    // QtStillCamera takes a camera answer on capture, so the command has to come before the step
    // that asks for the picture.
    answers_->answer(cmd == u"pick" ? DeviceAnswers::Kind::Picker : DeviceAnswers::Kind::Camera,
                     QFileInfo(line.rest()).absoluteFilePath());
    return Then::Next;
}

ScriptRunner::Then ScriptRunner::frames(const Line& line) {
    const QStringList& w = line.words;
    if (w.value(1) == u"start" && w.size() == 2) {
        // A fresh value also clears the count and worst interval of an earlier run. Intervals of
        // -1, 16, 40 and 17 ms then give 3 frames with a worst of 40.
        frames_ = {.on = true};
        stage_.clock().watchFrames([this](qint64 sinceLast) {
            if (sinceLast < 0)
                return; // the first frame of a movement follows a rest, not a frame
            ++frames_.frames;
            frames_.worstMs = std::max(frames_.worstMs, sinceLast);
        });
        return Then::Next;
    }
    if (w.value(1) == u"stop" && w.size() == 3 && frames_.on) {
        stage_.clock().watchFrames({});
        std::printf("frames %s: %d frames, worst interval %lld ms\n", qPrintable(w[2]),
                    frames_.frames, static_cast<long long>(frames_.worstMs));
        // Printed output can sit in a buffer when it goes to a pipe; flushing lets a reader see
        // each result at once.
        std::fflush(stdout);
        // This also sets on to false, so a second stop fails and the destructor leaves the clock
        // alone.
        frames_ = {};
        return Then::Next;
    }
    return stop("frames needs start, or stop NAME after a start");
}

ScriptRunner::Then ScriptRunner::quit(const Line&) {
    emit finished(0);
    return Then::Stop;
}

// Points 1 to steps - 1 are moves; the last is the release at the exact end, after which the
// script goes on. From x 100 to 150 in 25 steps, point 5 is at 110; the cast keeps 5 / 25 from
// becoming 0.
void ScriptRunner::swipeStep(QPointF from, QPointF to, int steps, int i, int stepMs) {
    const QPointF at = from + (to - from) * (double(i) / steps);
    if (i >= steps) {
        stage_.release(to);
        after(0, [this] { next(); });
        return;
    }
    stage_.move(at);
    after(stepMs, [=, this] { swipeStep(from, to, steps, i + 1, stepMs); });
}

} // namespace platform
