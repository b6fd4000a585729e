#pragma once

#include "platform/io/Storage.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Model;
class QRandomGenerator;
namespace FramedXml {
struct Element;
}
namespace platform {
class Clock;
} // namespace platform

// What the preferences file drives in the app. The file only reads and writes the model; the
// app shows what was read.
class PreferencesHost {
public:
    virtual ~PreferencesHost() = default;
    // A first run, a damaged file or a tutorial version not seen yet.
    virtual void startTutorial() = 0;
    // The model holds what the file says: show it on every page, then, when fetchWeather is
    // true, request the weather for the city read.
    virtual void applyPreferences(bool fetchWeather) = 0;
    // After every write: the home screen follows the stored banner switch.
    virtual void updateAdEverElem() = 0;
};

// The preferences file: the user's settings and the last server-given ad switches, kept
// across runs. The controller writes it whenever one of them changes and reads it at start-up;
// every completed read is applied and ends in exactly one weather request.
class Preferences {
public:
    // random: where the fraction of a new unique id comes from; the system's generator when
    // none is given.
    Preferences(platform::Storage& storage, platform::Clock& clock, PreferencesHost& host,
                QRandomGenerator* random = nullptr);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Once at start-up, after the service document: read the file, or on a first run start
    // the tutorial, write the defaults and read them back.
    void initPreferences();
    // Writes the model now; false when the file could not be replaced (it is then left as it
    // was). The persistent banner is laid out either way.
    bool writePreferenceNow();
    bool writePreferences();
    // Writes, then reads back, which ends in a weather request.
    void writePreferencesAndGo();
    void readPreferences();
    // A completed load; nothing when the file could not be read.
    void onPreferencesLoad(const std::optional<QByteArray>& bytes);
    QString generateUniqueUserID() const;
    // "uid", the time in milliseconds, ".", then up to nine digits of the fraction.
    static QString uniqueUserID(qint64 epochMs, double fraction);
    QString favArray() const;

    // The file's text for the model as it stands.
    static QString preferencesText(const Model& model);

    // Takes the file's values into the model, in the order of the file's reading rules.
    // Returns whether the stored id was missing or empty.
    bool readInto(const FramedXml::Element& root);
    static const QString rootName;

private:
    void recoverFromDamage();

    platform::Storage& storage_;
    platform::Clock& clock_;
    PreferencesHost& host_;
    QRandomGenerator* random_;
    // Damaged reads since the last good one: a file we have just rewritten that still does
    // not read back means the disk cannot be trusted, so we stop going through it.
    int damagedReads_ = 0;
    platform::Storage::Pending load_;
    // Going on from the model after a write that failed, as late as a read would have.
    platform::Timer goOn_;
};
