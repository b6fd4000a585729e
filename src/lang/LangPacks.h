#pragma once

#include "platform/io/Storage.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <optional>

class Php_comm;
class Preferences;
class Tracker;

// Everything that shows language texts, as one step: the app gives each of them the new
// language in its own fixed order.
class LanguageScreen {
public:
    virtual ~LanguageScreen() = default;
    // node: the language's element of the pack; code: its code; charset: what the city field
    // accepts.
    virtual void applyLanguage(const QDomElement& node, const QString& code,
                               const QString& charset) = 0;
};

// The controller's language operations: which language to show and handing it to the
// widgets, reading the stored pack and checking it against the version the maker server
// announces, storing a downloaded pack, and the language buttons. The state lives in the model
// (localLangPack, lang, langDevice, currLang, langDocVersion).
class LangPacks {
public:
    LangPacks(platform::Storage& storage, Preferences& preferences, Php_comm& php_comm,
              Tracker& tracker, LanguageScreen& screen);

    // The pack compiled into the app becomes the pack in use.
    void loadEmbeddedLangPack();
    void readLocalLangPack();
    void setLocalLangPack();
    // Read the stored pack, then check its version against the one the last read reply
    // announced (none: nothing to check against).
    void readLangPack(std::optional<int> announced);
    // Read the stored pack and apply it without a check.
    void readLangPackInit();
    // The same, when there is a stored pack at all.
    void readLangPackInitIfStored();
    // A pack has been downloaded while the last read reply announced this version: store it
    // and read it back.
    void newLangPackFnct(const QDomDocument& xmlLangPackPub, std::optional<int> announced);
    // A language button was chosen; val is its code or "default".
    void clickRadioLangBtnFnct(const QString& val);

    // Set while a read of the stored pack is under way; further reads are dropped meanwhile.
    bool readLangPackIsInLoadMode() const { return load_.pending(); }

private:
    void startRead(std::optional<int> announced, bool check);
    void onLangPackLoad(const std::optional<QByteArray>& bytes, std::optional<int> announced,
                        bool check);
    // Ends a read: the pack in the file becomes the pack in use, or nothing changes.
    bool takeStoredPack(const std::optional<QByteArray>& bytes);
    bool downloadWouldRepeat(int announced) const;
    // The language to show: the choice, or the device's when the choice is "default".
    static QString wantedLanguage();
    // What a pack that replaces the one in use is read for: the language to show, and the one
    // on screen until the new pack is applied.
    static QStringList languagesInUse();
    // The pack in use is read for a few languages at a time: read it again from its bytes for
    // others.
    void readPackInUse(const QStringList& codes);

    platform::Storage& storage_;
    Preferences& preferences_;
    Php_comm& php_comm_;
    Tracker& tracker_;
    LanguageScreen& screen_;
    platform::Storage::Pending load_;
    // The announced version when a download last arrived in this run. A server that keeps
    // serving an older pack than it announces gets one download per announced version, not
    // one per reply.
    std::optional<int> downloadedFor_;
    // The stored bytes the pack in use was read from, none for the embedded pack: the same
    // bytes read again (a later read reply asks for a check) are that pack, with no second
    // parse, and another language is read from them.
    QByteArray takenBytes_;
    // The languages the pack in use was read for.
    QStringList readFor_;
};
