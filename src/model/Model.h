#pragma once

#include <QDomDocument>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

class VibrationAI;

// The app's one shared state. Every part reads and writes its fields directly; whoever changes
// a field also triggers what must follow. The built-in key lists and ad identifiers come from
// the settings of the build.
class Model {
public:
    // The one instance, created on first use.
    static Model& instance();
    // Any other construction fails with "Model is a Singleton!".
    Model();
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    // Drops the instance so the next use starts from the defaults again (tests only: the app
    // never resets its state while it runs).
    static void discardInstance();

    void vibra(double ms = 50);
    QString getCountryCode(const QString& code) const;

    // Everything of it that has a JSON value, for the command line's dump.
    QJsonObject toJson() const;

    QString miaLocalita = QStringLiteral("Milan, Italy");
    QString coordinates;
    QString units = QStringLiteral("metric");
    const QStringList meteoServices{QStringLiteral("serviceMeteo0"),
                                    QStringLiteral("serviceMeteo1")};
    QString meteoService = QStringLiteral("serviceMeteo1");
    QString meteo;
    int dayFirstForecast = 0;
    QString uniqueUserID;
    bool vibraMode = true;
    QString socialMeteoStartMode = QStringLiteral("last");
    QString socialMeteoLast = QStringLiteral("false");
    bool menuBtn = true;
    bool menuHideState = true;
    const int tutorialVersion = 2;
    QStringList favouriteCity;
    bool showADMob = false;
    bool showCityADMob = false;
    bool showEverADMob = false;
    int showNumMaxInterst = 2;
    QStringList wwolKeys;
    QStringList owmKeys;
    QStringList adPubs;
    QString adInterst;
    int docVer = 0;
    QString myJsonString;
    QString lang = QStringLiteral("default");
    QString currLang = QStringLiteral("en");
    QString langDevice;
    // The pack in use, read for the languages in use: its header, English and the language
    // shown (see LangPack).
    QDomDocument localLangPack;
    int langDocVersion = 0;
    const QHash<QString, QString> countryCode;

    struct SocialMeteoMode {
        QString label;
        int value;
    };
    const QMap<QString, SocialMeteoMode> socialMeteoModeObjs{
        {QStringLiteral("show"), {QStringLiteral("Always show on start"), 0}},
        {QStringLiteral("hide"), {QStringLiteral("Always hide on start"), 1}},
        {QStringLiteral("last"), {QStringLiteral("Last Choose on close"), 2}},
    };

    static inline const QString PREFERENCES_XML = QStringLiteral("brevantPref.xml");
    static inline const QString DOCUMENT_XML = QStringLiteral("brevantDoc.xml");
    static inline const QString LANGUAGE_PACK_XML = QStringLiteral("bvt_lang_pack.xml");
    // The language-pack script: the maker server's address and this path.
    QString bvtLP;

private:
    static QHash<QString, QString> countryTable();
    static Model* __instance;
    static bool __lock;
    VibrationAI* vibrationAI_;
};
