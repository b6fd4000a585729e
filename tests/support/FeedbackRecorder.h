#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <vector>

// What feedbackd was asked, recorded by an object of our own on its name and interface.
class FeedbackRecorder : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.sigxcpu.Feedback")
public:
    struct Call {
        QString method, appId, event, profile;
        int timeout = 0;
        uint id = 0;
    };
    std::vector<Call> calls;
    uint nextId = 7;

public slots:
    uint TriggerFeedback(const QString& appId, const QString& event, const QVariantMap& hints,
                         int timeout) {
        calls.push_back(
            {"TriggerFeedback", appId, event, hints.value("profile").toString(), timeout, nextId});
        return nextId++;
    }
    void EndFeedback(uint id) { calls.push_back({"EndFeedback", {}, {}, {}, 0, id}); }
};
