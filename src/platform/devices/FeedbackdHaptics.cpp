#include "platform/devices/FeedbackdHaptics.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QVariantMap>

#include <cmath>

namespace platform {

namespace {
const QString interfaceName = QStringLiteral("org.sigxcpu.Feedback");
} // namespace

struct FeedbackdHaptics::Long {
    Long(Clock& clock, int ms) : timer(clock, ms) {}
    Timer timer;
    quint32 id = 0;     // known once feedbackd has answered
    bool due = false;   // the duration has passed
    bool ended = false; // EndFeedback was sent, or feedbackd refused it: let go at the next
};

FeedbackdHaptics::FeedbackdHaptics(Clock& clock, QDBusConnection bus, const QString& appId)
    : clock_(clock), bus_(std::move(bus)), appId_(appId) {
    // feedbackd may be started by the bus on the first call, so a name that can be activated
    // counts as there.
    if (!bus_.isConnected()) {
        available_ = false;
        reason_ = QStringLiteral("no session bus");
        return;
    }
    QDBusConnectionInterface* names = bus_.interface();
    if (names && !names->isServiceRegistered(service) &&
        !names->activatableServiceNames().value().contains(service)) {
        available_ = false;
        reason_ = QStringLiteral("no one has its name");
    }
}

FeedbackdHaptics::~FeedbackdHaptics() {
    // A long vibration still running is ended, not left to run on after the app.
    for (auto& [key, l] : longs_)
        if (l->id != 0 && !l->ended)
            end(l->id);
}

void FeedbackdHaptics::unavailable(const QString& why) {
    available_ = false;
    if (told_)
        return;
    told_ = true;
    qInfo().noquote() << "feedbackd is not on the session bus, vibrations are not felt:" << why;
}

void FeedbackdHaptics::vibrate(int ms) {
    std::erase_if(longs_, [](const auto& entry) { return entry.second->ended; });
    if (!available_) {
        unavailable(reason_);
        return;
    }
    if (ms < shortestLongMs) {
        trigger(QStringLiteral("button-pressed"), -1, nullptr);
        return;
    }
    // A looping feedback, ended after the vibration's duration; its time-out, in whole
    // seconds, ends it even if the app is gone by then.
    auto l = std::make_shared<Long>(clock_, ms);
    Long* key = l.get();
    l->timer.onTimeout = [this, key] {
        Long& it = *longs_.at(key);
        it.due = true;
        if (it.id != 0) {
            end(it.id);
            it.ended = true;
        }
    };
    longs_[key] = l;
    l->timer.start();
    trigger(QStringLiteral("alarm-clock-elapsed"), int(std::ceil(ms / 1000.0)), l);
}

void FeedbackdHaptics::trigger(const QString& event, int timeoutSeconds,
                               std::shared_ptr<Long> ending) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interfaceName,
                                                       QStringLiteral("TriggerFeedback"));
    // The quiet profile is feedbackd's haptics without sound: a tap is felt, not heard.
    const QVariantMap hints{{QStringLiteral("profile"), QStringLiteral("quiet")}};
    call << appId_ << event << hints << timeoutSeconds;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, ending](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<quint32> reply = *w;
                if (reply.isError()) {
                    if (reply.error().type() == QDBusError::ServiceUnknown)
                        unavailable(reply.error().message());
                    if (ending) {
                        ending->timer.stop();
                        ending->ended = true;
                    }
                    return;
                }
                if (!ending)
                    return;
                ending->id = reply.value();
                if (ending->due) {
                    end(ending->id);
                    ending->ended = true;
                }
            });
}

void FeedbackdHaptics::end(quint32 id) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interfaceName, QStringLiteral("EndFeedback"));
    call << id;
    bus_.asyncCall(call);
}

} // namespace platform
