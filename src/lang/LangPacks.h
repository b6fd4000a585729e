#pragma once

#include "lang/LangReceivers.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Storage;
}

// The controller's language operations: which language to show and handing it to the
// widgets, reading the stored pack and checking it against the version the maker server
// announces, storing a downloaded pack, and the language page's two buttons. The state lives
// in the model (localLangPack, lang, langDevice, currLang, langDocVersion, myJsonString);
// what belongs to others is reached through the hooks.
class LangPacks {
public:
    struct Hooks {
        std::function<void()> writePreferences;   // the controller's preferences write
        std::function<void()> getNewLanguagePack; // of the maker-server client
        std::function<void(const QString& path)> tracciaPagina; // a page view
        std::function<void()> attachPopulateData; // populateData on the next "parseDataEvent"
        std::function<void()> getTheData;         // the maker-server client's read
    };

    LangPacks(platform::Storage& storage, Hooks hooks);

    // Filled by the controller as it builds the widgets.
    LangReceivers receivers;

    void readLocalLangPack();
    void setLocalLangPack();
    // Read the stored pack, then check its version against the announced one.
    void readLangPack();
    // Read the stored pack and apply it without a check.
    void readLangPackInit();
    void onLangPackLoad(std::optional<QByteArray> bytes);
    void onLangPackInitLoad(std::optional<QByteArray> bytes);
    // A pack has been downloaded: store it and read it back.
    void newLangPackFnct(const QDomDocument& xmlLangPackPub);
    // A language button was chosen; val is its code or "default".
    void clickRadioLangBtnFnct(const QString& val);
    void updateLanguageFnct();

    // Set while a read of the stored pack is under way; further reads are dropped meanwhile.
    bool readLangPackIsInLoadMode() const { return loading_; }

private:
    using LoadDone = void (LangPacks::*)(std::optional<QByteArray>);
    void startRead(LoadDone done);
    // Ends a read: the pack in the file becomes the pack in use, or nothing changes.
    bool takeStoredPack(const std::optional<QByteArray>& bytes);
    bool downloadWouldRepeat(int announced) const;
    static void call(const std::function<void()>& fn) {
        if (fn)
            fn();
    }

    platform::Storage& storage_;
    Hooks hooks_;
    bool loading_ = false;
    // The announced version when a download last arrived in this run. A server that keeps
    // serving an older pack than it announces gets one download per announced version, not
    // one per reply.
    std::optional<int> downloadedFor_;
    // Outlived by nothing that waits for a load: a load finishing after us is ignored.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
