#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Model;
class ServiceMeteo;
namespace FramedXml {
struct Element;
}
namespace platform {
class Clock;
class Storage;
} // namespace platform

// The preferences file: the user's settings and the last server-given ad switches, kept
// across runs. The controller writes it whenever one of them changes and reads it at start-up;
// every completed read applies the settings to the pages and ends in exactly one weather
// request.
class Preferences {
public:
    // Everything a read or a write reaches outside the model, so the file can be handled
    // without the pages. A hook left empty is skipped.
    struct Hooks {
        // The settings page and the menu.
        std::function<void(const QString& city)> showCity;
        std::function<void(const QString& units)> showUnits;
        std::function<void(const QString& code)> selectMeteoService;
        std::function<void(const QString& name)> showServiceName;
        std::function<void()> updateMenuBtnSwitch;
        std::function<void(bool visible)> setMenuBtnVisible;
        std::function<void(const QString& mode)> selectSocialStartMode;
        // The adapter that a service code names, or null.
        std::function<ServiceMeteo*(const QString& code)> adapterFor;
        // Makes it the controller's current and previous adapter.
        std::function<void(ServiceMeteo& adapter)> useAdapter;
        std::function<void()> updateAdEverElem;
        // setOpenMode of the social panel and of its re-open button.
        std::function<void(bool open)> setSocialPanelOpen;
        std::function<void(bool open)> setSocialButtonOpen;
        // The tutorial from its first step.
        std::function<void()> startTutorial;
        // The city chooser's own copy of the city.
        std::function<void(const QString& city)> setChooserCity;
        // The weather request for a city.
        std::function<void(const QString& city)> leggoXML;
        // A fraction in [0, 1) for the unique id; the system's generator when empty.
        std::function<double()> random;
    };

    Preferences(platform::Storage& storage, platform::Clock& clock, Hooks hooks);
    ~Preferences();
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
    QString favArray() const;

    // The file's text for the model as it stands.
    static QString preferencesText(const Model& model);

private:
    // Takes the file's values into the model, in the order of the file's reading rules.
    // Returns whether the stored id was missing or empty.
    bool readInto(const FramedXml::Element& root);
    void applySettings();
    void recoverFromDamage();
    void requestWeather();

    platform::Storage& storage_;
    platform::Clock& clock_;
    Hooks hooks_;
    // Damaged reads since the last good one: a file we have just rewritten that still does
    // not read back means the disk cannot be trusted, so we stop going through it.
    int damagedReads_ = 0;
    // Loads outlive nothing: one that completes after this object is gone is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
