#pragma once

#include "platform/devices/Vibrator.h"
#include "platform/io/Clock.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

namespace platform {

// Vibrations felt through feedbackd, the haptics service of Phosh and other Linux phones, over
// D-Bus. Each vibration is sent as the freedesktop sound-theme event that fits it: a short
// buzz (a tap on a button) as "button-pressed", felt rather than heard; a longer one as a
// looping alarm that is ended when its duration has passed on the app's clock. Without
// feedbackd on the bus it does nothing, and says so once in the log.
class FeedbackdHaptics : public QObject, public HapticsOutput {
    Q_OBJECT
public:
    static constexpr int shortestLongMs = 100; // below this a vibration is a tap's buzz
    static inline const QString service = QStringLiteral("org.sigxcpu.Feedback");
    static inline const QString path = QStringLiteral("/org/sigxcpu/Feedback");

    FeedbackdHaptics(Clock& clock, QDBusConnection bus, const QString& appId);
    ~FeedbackdHaptics() override;

    void vibrate(int ms) override;
    bool available() const { return available_; }

private:
    struct Long; // a long vibration waiting for its id, or for its end
    void trigger(const QString& event, int timeoutSeconds, std::shared_ptr<Long> ending);
    void end(quint32 id);
    void unavailable(const QString& why);

    Clock& clock_;
    QDBusConnection bus_;
    QString appId_;
    bool available_ = true;
    bool told_ = false;
    QString reason_;
    std::map<Long*, std::shared_ptr<Long>> longs_;
};

} // namespace platform
