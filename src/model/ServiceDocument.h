#pragma once

#include "model/FramedXml.h"
#include "model/ReadReply.h"
#include "platform/io/Storage.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Model;
class Preferences;

// What the service document asks of the app when the server announces a newer one.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // Fetch the server's document, and apply the next read reply in full.
    virtual void getNewDocument() = 0;
};

// The service document: the local copy of what the maker's server may change without a new
// release (the weather services' key lists, the ad units) and its version. Written from the
// built-in values on a first run, read back before the preferences on later ones, replaced
// when the server announces a higher version.
class ServiceDocument {
public:
    // The version handshake. It is never cleared: every server reply handled in a run is
    // compared with the version the file had at start-up.
    struct VersionSlots {
        bool serverReplyKnown = false;
        bool localVersionKnown = false;
        std::optional<ReadReply> serverReply;
        double localVersion = 0;
    };

    // The preferences are the start-up step that follows the document.
    ServiceDocument(platform::Storage& storage, Preferences& preferences, DocumentHost& host);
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
                           const std::optional<ReadReply>& serverReply = std::nullopt,
                           double localVersion = 0);

    const VersionSlots& controlDocVer() const { return controlDocVer_; }

    // The file's text for the model as it stands.
    static QString documentText(const Model& model);
    // Takes the file's values into the model.
    static void readInto(const FramedXml::Element& root);
    static const QString rootName;

private:
    platform::Storage& storage_;
    Preferences& preferences_;
    DocumentHost& host_;
    VersionSlots controlDocVer_;
    platform::Storage::Pending load_;
};
