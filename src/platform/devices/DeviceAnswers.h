#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Files a script gives ahead for the device's picture requests: the next picker or camera
// request takes the first file waiting for it instead of asking the user. Without a user to
// ask (headless), a request that finds nothing waiting is cancelled, as a user would cancel it.
class DeviceAnswers {
public:
    enum class Kind { Picker, Camera };

    explicit DeviceAnswers(bool headless = false) : headless_(headless) {}
    bool headless() const { return headless_; }

    void answer(Kind kind, const QString& file) { queue(kind).append(file); }
    bool waiting(Kind kind) const { return !queue(kind).isEmpty(); }
    std::optional<QString> take(Kind kind) {
        if (queue(kind).isEmpty())
            return std::nullopt;
        return queue(kind).takeFirst();
    }

private:
    QStringList& queue(Kind kind) { return kind == Kind::Picker ? picker_ : camera_; }
    const QStringList& queue(Kind kind) const { return kind == Kind::Picker ? picker_ : camera_; }

    bool headless_;
    QStringList picker_, camera_;
};

} // namespace platform
