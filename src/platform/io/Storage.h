#pragma once

#include "platform/io/Clock.h"
#include "platform/io/Pending.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// The app's private folder. Loads complete asynchronously, as on a phone; writes are
// synchronous and atomic: a write interrupted at any moment leaves the old file or the new
// one, never a mix.
class Storage {
public:
    using Loaded = std::function<void(std::optional<QByteArray>)>;

    // A load under way, owned by whoever waits for it.
    using Pending = platform::Pending<std::optional<QByteArray>>;

    Storage(Clock& clock, const QString& dir);

    const QString& dir() const { return dir_; }
    QString path(const QString& name) const;
    bool exists(const QString& name) const;
    // Delivers the whole file, or nothing when it cannot be read, after the caller returns and
    // only while the returned handle is kept.
    [[nodiscard]] Pending load(const QString& name, Loaded done) const;
    bool write(const QString& name, const QByteArray& bytes) const;
    bool remove(const QString& name) const;
    // Moves a file that cannot be used aside, keeping it for inspection; returns its new name.
    QString setAside(const QString& name) const;

private:
    Clock& clock_;
    QString dir_;
};

// The framing of the app's own files: a 16-bit big-endian byte count, then that many bytes of
// UTF-8, nothing else.
namespace FramedString {
constexpr int maxBytes = 65535;
// Nothing when the text does not fit the count.
std::optional<QByteArray> encode(const QString& text);
// Nothing when the bytes are not exactly one framed string of valid UTF-8.
std::optional<QString> decode(const QByteArray& bytes);
} // namespace FramedString

} // namespace platform
