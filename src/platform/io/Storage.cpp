#include "platform/io/Storage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace platform {

Storage::Storage(Clock& clock, const QString& dir) : clock_(clock), dir_(dir) {
    QDir().mkpath(dir_);
}

QString Storage::path(const QString& name) const {
    return QDir(dir_).filePath(name);
}

bool Storage::exists(const QString& name) const {
    return QFile::exists(path(name));
}

bool Storage::Pending::pending() const {
    return state_ && !state_->finished;
}

Storage::Pending Storage::load(const QString& name, Loaded done) const {
    std::optional<QByteArray> bytes;
    QFile f(path(name));
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    Pending handle;
    handle.state_ = std::make_shared<Pending::State>(Pending::State{std::move(done)});
    clock_.post([weak = std::weak_ptr(handle.state_), bytes = std::move(bytes)]() mutable {
        const auto state = weak.lock();
        if (!state)
            return;
        // The waiter may replace its handle from inside the completion: the callback is moved
        // out first and the state kept alive until it returns.
        state->finished = true;
        const Loaded done = std::move(state->done);
        done(std::move(bytes));
    });
    return handle;
}

bool Storage::write(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(dir_);
    QSaveFile f(path(name));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool Storage::remove(const QString& name) const {
    return QFile::remove(path(name));
}

QString Storage::setAside(const QString& name) const {
    const QString aside =
        QStringLiteral("%1.damaged-%2").arg(name).arg(QDateTime::currentMSecsSinceEpoch());
    return QFile::rename(path(name), path(aside)) ? aside : QString();
}

namespace FramedString {

std::optional<QByteArray> encode(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > maxBytes)
        return std::nullopt;
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out.append(char((utf8.size() >> 8) & 0xff));
    out.append(char(utf8.size() & 0xff));
    out.append(utf8);
    return out;
}

std::optional<QString> decode(const QByteArray& bytes) {
    if (bytes.size() < 2)
        return std::nullopt;
    const int n = (quint8(bytes[0]) << 8) | quint8(bytes[1]);
    if (bytes.size() != n + 2)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes.mid(2));
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace FramedString

} // namespace platform
