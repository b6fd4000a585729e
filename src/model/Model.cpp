/*
 * Creates the shared state on first use and fills its key lists and ad identifiers from the app's
 * configuration. The constructor is public but throws unless instance() has lifted __lock around
 * it, which is how a second Model is refused. The rest passes vibrations on, looks up country
 * codes and dumps the fields as JSON.
 */
#include "model/Model.h"

#include "model/VibrationAI.h"
#include "platform/io/Config.h"

#include <QJsonArray>

#include <stdexcept>

Model* Model::__instance = nullptr;
bool Model::__lock = true;

Model& Model::instance() {
    if (!__instance) {
        __lock = false;
        try {
            __instance = new Model();
        } catch (...) {
            // Locked again before the exception leaves, or a failed first use would let anyone
            // construct a Model.
            __lock = true;
            throw;
        }
        __lock = true;
    }
    return *__instance;
}

// References obtained from instance() earlier dangle after this; without the reset to null the
// next use would return the deleted object.
void Model::discardInstance() {
    delete __instance;
    __instance = nullptr;
}

Model::Model() : countryCode(countryTable()), vibrationAI_(nullptr) {
    if (__lock)
        throw std::logic_error("Model is a Singleton!");
    const platform::Config& config = platform::Config::app();
    wwolKeys = config.list("keys", "wwo");
    owmKeys = config.list("keys", "owm");
    adPubs = config.list("ads", "banner");
    adInterst = config.value("ads", "interstitial");
    // Kept last: the destructor does not run when a constructor throws, so a later failure would
    // leak this object. __instance is still null here, so calling instance() during construction
    // would start another Model.
    vibrationAI_ = new VibrationAI();
}

Model::~Model() {
    delete vibrationAI_;
}

void Model::vibra(double ms) {
    vibrationAI_->vibra(int(ms));
}

// Only the lookup is in lower case, so the table's keys must be too; an unknown code comes back
// exactly as given.
QString Model::getCountryCode(const QString& code) const {
    return countryCode.value(code.toLower(), code);
}

QJsonObject Model::toJson() const {
    auto list = [](const QStringList& l) { return QJsonArray::fromStringList(l); };
    return QJsonObject{
        {"miaLocalita", miaLocalita},
        {"coordinates", coordinates},
        {"units", units},
        {"meteoServices", list(meteoServices)},
        {"meteoService", meteoService},
        {"meteo", meteo},
        {"dayFirstForecast", dayFirstForecast},
        {"uniqueUserID", uniqueUserID},
        {"vibraMode", vibraMode},
        {"socialMeteoStartMode", socialMeteoStartMode},
        {"socialMeteoLast", socialMeteoLast},
        {"menuBtn", menuBtn},
        {"menuHideState", menuHideState},
        {"tutorialVersion", tutorialVersion},
        {"favouriteCity", list(favouriteCity)},
        {"showADMob", showADMob},
        {"showCityADMob", showCityADMob},
        {"showEverADMob", showEverADMob},
        {"showNumMaxInterst", showNumMaxInterst},
        // Keys are secrets: the dump says how many there are, never what they are.
        {"wwolKeys", QJsonValue(int(wwolKeys.size()))},
        {"owmKeys", QJsonValue(int(owmKeys.size()))},
        {"adPubs", list(adPubs)},
        {"adInterst", adInterst},
        {"docVer", docVer},
        {"myJsonString", myJsonString},
        {"lang", lang},
        {"currLang", currLang},
        {"langDevice", langDevice},
        {"langDocVersion", langDocVersion},
    };
}
