#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Model;
namespace platform {
class Storage;
} // namespace platform

// The service document: the local copy of what the maker's server may change without a new
// release (the weather services' key lists, the ad units) and its version. Written from the
// built-in values on a first run, read back before the preferences on later ones, replaced
// when the server announces a higher version.
class ServiceDocument {
public:
    struct Hooks {
        // The next start-up step.
        std::function<void()> initPreferences;
        // Arms the controller's one-shot handler of the server's read replies.
        std::function<void()> armParseData;
        // Asks the document client for the server's document.
        std::function<void()> getTheData;
    };

    // The version handshake. It is never cleared: every server reply handled in a run is
    // compared with the version the file had at start-up.
    struct VersionSlots {
        bool serverReplyKnown = false;
        bool localVersionKnown = false;
        std::optional<QString> serverReply;
        double localVersion = 0;
    };

    ServiceDocument(platform::Storage& storage, Hooks hooks);
    ~ServiceDocument();
    ServiceDocument(const ServiceDocument&) = delete;
    ServiceDocument& operator=(const ServiceDocument&) = delete;

    // The start-up step: read the file when there is one, else write the built-in values.
    void initDocument();
    // False when the file could not be replaced; it is then left as it was.
    bool writeDocument();
    void writeDocumentAndGo();
    void readDocument();
    // A completed load; nothing when the file could not be read.
    void onDocumentLoad(const std::optional<QByteArray>& bytes);
    // Takes the server's document (its JSON text) and stores it.
    void populateDocument(const QString& json);
    void controlDocVersion(bool serverReplyGiven = false, bool localVersionGiven = false,
                           const std::optional<QString>& serverReply = std::nullopt,
                           double localVersion = 0);

    const VersionSlots& controlDocVer() const { return controlDocVer_; }

    // The file's text for the model as it stands.
    static QString documentText(const Model& model);

private:
    platform::Storage& storage_;
    Hooks hooks_;
    VersionSlots controlDocVer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
