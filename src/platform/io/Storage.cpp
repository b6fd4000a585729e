/*
 * Reads and writes whole files by name in one folder, and converts text to and from a
 * length-prefixed form. load reads the file at once but posts the result to the clock, so its
 * callback runs later, while the other operations finish before they return.
 */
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

Storage::Pending Storage::load(const QString& name, Loaded done) const {
    // Stays unset when the file cannot be opened, so a missing file differs from an empty one.
    std::optional<QByteArray> bytes;
    QFile f(path(name));
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    auto [handle, deliver] = Pending::waitingWith(std::move(done));
    clock_.post([deliver, bytes = std::move(bytes)]() mutable { deliver(std::move(bytes)); });
    // The move is needed: a structured binding is not moved implicitly, and the handle cannot be
    // copied.
    return std::move(handle);
}

bool Storage::write(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(dir_);
    QSaveFile f(path(name));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The bytes go to a temporary file that only commit() puts in place, so giving up here leaves
    // the old file untouched.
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
    // High byte first: 300 bytes of text are stored as 0x01 0x2C.
    out.append(char((utf8.size() >> 8) & 0xff));
    out.append(char(utf8.size() & 0xff));
    out.append(utf8);
    return out;
}

std::optional<QString> decode(const QByteArray& bytes) {
    if (bytes.size() < 2)
        return std::nullopt;
    // quint8 keeps a byte of 0x80 or more from turning negative where char is signed.
    const int n = (quint8(bytes[0]) << 8) | quint8(bytes[1]);
    if (bytes.size() != n + 2)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on the conversion to QString, so hasError() has an answer only after this
    // line.
    QString text = utf8(bytes.mid(2));
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace FramedString

} // namespace platform
