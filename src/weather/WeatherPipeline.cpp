/*
 * Turns a city and a service choice into a filled clock face through a chain of callbacks.
 * leggoXML sends the request, onComplete copies the reply into the my_ fields and externalXML, and
 * renderingData uses them, either at once or after the time-zone answer. A failed request goes
 * through ioErrorHandler and the timer back to leggoXML. City and service are read from the shared
 * Model at each step, so they must be stored there before a fetch. initServicesMeteo has to run
 * before the first fetch, because the constructor only wires the callbacks.
 */
#include "weather/WeatherPipeline.h"

#include "ads/Tracker.h"
#include "home/Clock.h"
#include "home/Meteo.h"
#include "lang/LangPacks.h"
#include "location/PopUpMeteo.h"
#include "model/Model.h"
#include "model/Preferences.h"
#include "pages/MeteoServiceSM.h"
#include "pages/OptionsSettings.h"
#include "pages/SettingPage.h"
#include "platform/controls/InputField.h"
#include "platform/controls/TextField.h"
#include "platform/io/Config.h"
#include "server/Php_comm.h"
#include "weather/ApiKeys.h"
#include "weather/ConditionTranslation.h"
#include "weather/ForecastDaily.h"

#include <cmath>
#include <utility>

namespace {

// C++ gives a remainder the sign of its dividend, so the second step is needed for negative days:
// -1 % 7 is -1, plus 7 is 6, which labels the day before Sunday as "Sat".
int mod7(int v) {
    return ((v % 7) + 7) % 7;
}

} // namespace

// The callbacks capture this, so the object must stay at its address for as long as the timer and
// the loaders can call back.
WeatherPipeline::WeatherPipeline(platform::Clock& clock, platform::Http& http,
                                 const platform::Config& config, Peers peers)
    : myTimerXML(clock, 3000), loaderXML(http),
      loaderURUTLD(http, clock, config.value("services", "timezone")), clock_(clock),
      config_(config), peers_(peers) {
    myTimerXML.onTimeout = [this] { leggoXMLtimerComplete(); };
    loaderXML.onReply = [this](const QByteArray& body) { onComplete(body); };
    loaderXML.onFailure = [this] { ioErrorHandler(); };
    loaderURUTLD.onOffset = [this](double offset) { onCompleteURUTLD(offset); };
    // Without the time zone the weather that has arrived is still worth showing: unshifted.
    loaderURUTLD.onFailure = [this] { renderingData(0); };
}

// Fills in the adapters that adapterFor and currServiceMeteo compare codes against. The key
// becomes part of urlPart2 here and stays in use until urlPart2 is built again.
void WeatherPipeline::initServicesMeteo() {
    serviceMeteo0 = ServiceMeteo::worldWeatherOnline(config_.value("services", "wwo"));
    serviceMeteo1 = ServiceMeteo::openWeatherMap(config_.value("services", "owm"));
    serviceMeteo0.urlPart2 = serviceMeteo0urlPart2();
    serviceMeteo1.urlPart2 = serviceMeteo1urlPart2();
}

QString WeatherPipeline::serviceMeteo0urlPart2() const {
    return QStringLiteral("&format=xml&num_of_days=5&includelocation=yes&key=") + getKey();
}

QString WeatherPipeline::serviceMeteo1urlPart2() const {
    return QStringLiteral("&mode=xml&units=metric&cnt=5&APPID=") + getKey1();
}

QString WeatherPipeline::getKey() {
    return ApiKeys::pick(Model::instance().wwolKeys);
}
QString WeatherPipeline::getKey1() {
    return ApiKeys::pick(Model::instance().owmKeys);
}

// Returns a pointer to a member, not a copy, so changes through it reach the shared adapter. An
// unknown code gives nullptr here, whereas currServiceMeteo falls back to serviceMeteo0.
ServiceMeteo* WeatherPipeline::adapterFor(const QString& codeName) {
    if (codeName == serviceMeteo0.codeName)
        return &serviceMeteo0;
    if (codeName == serviceMeteo1.codeName)
        return &serviceMeteo1;
    return nullptr;
}

const ServiceMeteo* WeatherPipeline::currServiceMeteo() const {
    return Model::instance().meteoService == serviceMeteo1.codeName ? &serviceMeteo1
                                                                    : &serviceMeteo0;
}

// as_const selects the const overload; without it this method would call itself forever. Casting
// the const away is allowed because this object is not const here.
ServiceMeteo* WeatherPipeline::currServiceMeteo() {
    return const_cast<ServiceMeteo*>(std::as_const(*this).currServiceMeteo());
}

// Setting prevServiceMeteo together with the model keeps controlChangeMeteoServiceFnct from taking
// this for a change and fetching again.
void WeatherPipeline::useService(const QString& codeName) {
    ServiceMeteo* adapter = adapterFor(codeName);
    if (!adapter)
        return;
    Model::instance().meteoService = adapter->codeName;
    prevServiceMeteo = adapter;
}

// Asks for a key again for serviceMeteo0 only; serviceMeteo1 keeps the one from initServicesMeteo.
void WeatherPipeline::updateCurrServiceMeteoPart2() {
    serviceMeteo0.urlPart2 = serviceMeteo0urlPart2();
}

// Brings a condition code into serviceMeteo0's numbering, whichever service delivered it, so that
// the stored and posted readings share one set of codes.
QString WeatherPipeline::traduceServiceMeteo0(const QString& code) const {
    if (currServiceMeteo() == &serviceMeteo1)
        return ConditionTranslation::traductor1to0(code);
    return code;
}

// Takes over the city from the chooser and fetches its weather. The model must hold the city and
// urlPart2 its key before leggoXML, which builds the address from both.
void WeatherPipeline::okPopUpFnct() {
    peers_.clockFace.active(false);
    peers_.clockFace.meteoTool->resetMeteo();
    peers_.clockFace.reset();
    Model& m = Model::instance();
    m.miaLocalita = peers_.popUpMeteo.miaLocalita;
    peers_.settingPage.optionsSettings->setCity(m.miaLocalita);
    peers_.preferences.writePreferences();
    updateCurrServiceMeteoPart2();
    leggoXML();
}

// Switches to serviceMeteo1 when a character lies above 'z' (122). Accented Latin letters count
// too: the "ü" of "Zürich" is 252. prevServiceMeteo follows, so the switch does not later look
// like a choice that needs a new fetch.
bool WeatherPipeline::checkCharCodeLocalita(const QString& city) {
    const bool beyondLatin =
        std::any_of(city.begin(), city.end(), [](QChar c) { return c.unicode() > 122; });
    if (!beyondLatin)
        return false;
    Model& m = Model::instance();
    m.meteoService = serviceMeteo1.codeName;
    prevServiceMeteo = &serviceMeteo1;
    peers_.settingPage.optionsSettings->setServiceName(serviceMeteo1.smName);
    peers_.settingPage.meteoServiceSM->setMeteoMode();
    return true;
}

// toPercentEncoding encodes the UTF-8 bytes and returns plain ASCII, so fromLatin1 loses nothing:
// "São Paulo" becomes "S%C3%A3o%20Paulo".
QString WeatherPipeline::get_xml_url_fl() const {
    // The city is one query value: "&", "#", "+" and "=" inside it must not split the query.
    const QString city =
        QString::fromLatin1(QUrl::toPercentEncoding(Model::instance().miaLocalita));
    const ServiceMeteo* s = currServiceMeteo();
    return s->urlPart1 + city + s->urlPart2;
}

void WeatherPipeline::leggoXML() {
    // Must come before the address is built, since it may change the service that get_xml_url_fl
    // reads.
    checkCharCodeLocalita(Model::instance().miaLocalita);
    // A new request replaces one still under way on the same request object; only the newest
    // answer is heard. The retry timer is independent of it.
    loaderXML.get(QUrl(get_xml_url_fl(), QUrl::StrictMode));
    peers_.langPacks.readLangPackInitIfStored();
}

// Counts of 0 to 10 each start the timer, which makes eleven retries. The twelfth failure in a row
// finds 11, gives up and clears the count, so the next fetch has all its retries again.
void WeatherPipeline::ioErrorHandler() {
    if (tentativi <= maxRetries) {
        ++tentativi;
        myTimerXML.start();
    } else {
        tentativi = 0;
    }
}

// The address is built anew, so a retry asks for the city and service chosen by then, not those of
// the failed request.
void WeatherPipeline::leggoXMLtimerComplete() {
    leggoXML();
}

bool WeatherPipeline::isCityNotFound(const QByteArray& body, const QDomDocument& parsed) {
    // Compared byte for byte, since this reply is JSON and has no elements to search.
    if (body == R"({"message":"","cod":"404"})")
        return true;
    // Missing elements come back as null ones, so the chain also holds for an empty document.
    const QDomElement msg =
        parsed.documentElement().firstChildElement("error").firstChildElement("msg");
    // The error may be the root itself.
    const QDomElement rootMsg = parsed.documentElement().tagName() == QLatin1String("error")
                                    ? parsed.documentElement().firstChildElement("msg")
                                    : QDomElement();
    const QString wanted =
        QStringLiteral("Unable to find any matching weather location to the query submitted!");
    return (!msg.isNull() && msg.text().trimmed() == wanted) ||
           (!rootMsg.isNull() && rootMsg.text().trimmed() == wanted);
}

void WeatherPipeline::onComplete(const QByteArray& body) {
    // Any reply ends the run of failures, even one that is dropped below.
    tentativi = 0;
    const std::optional<QDomDocument> parsed =
        platform::BoundedXml::parse(body, ServiceMeteo::replyLimits);
    // Checked before the parse result, because the JSON form of "not found" never parses as XML
    // and would otherwise be dropped silently.
    if (isCityNotFound(body, parsed.value_or(QDomDocument()))) {
        peers_.popUpMeteo.apriPopUp(true);
        peers_.clockFace.errorMeteo();
        return;
    }
    // Anything that is not this service's document (no markup, markup too deep or too large
    // to read safely, an error page of a proxy) cannot be read: dropped, without a retry, and
    // the weather shown stays.
    if (!parsed || parsed->documentElement().tagName() != currServiceMeteo()->replyRoot)
        return;
    const QDomDocument& doc = *parsed;
    // Kept because the forecast days are read from it in renderingData, which may run only after
    // the time-zone answer.
    externalXML = doc;
    ServiceMeteo& s = *currServiceMeteo();
    my_postal_code = Model::instance().miaLocalita;
    my_country = s.my_country(doc);
    my_td_cond = s.my_td_cond(doc);
    my_temp_c = s.my_temp_c(doc);
    my_clear_humidity = s.my_clear_humidity(doc);
    my_humidity = my_clear_humidity + "%";
    my_condition_label = s.weatherDesc(doc);
    // With a location, rendering waits for the lookup, whose answer and failure both lead to
    // renderingData; without one, the days are shown unshifted.
    if (const auto where = s.utcTime(doc))
        loaderURUTLD.ask(where->lat, where->lon);
    else
        renderingData(0);
}

// Adds the offset to the UTC time in hours and sees which day it lands in: 22:30 with +3 gives
// 25.5, so 1; 02:00 with -5 gives -3, so -1.
int WeatherPipeline::dayShift(int utcHour, int utcMinute, double offsetHours) {
    const double sum = utcHour + utcMinute / 60.0 + offsetHours;
    if (sum > 24)
        return 1;
    if (sum < 0)
        return -1;
    return 0;
}

void WeatherPipeline::onCompleteURUTLD(double offset) {
    const QDateTime utc = clock_.utcTime();
    renderingData(dayShift(utc.time().hour(), utc.time().minute(), offset));
}

void WeatherPipeline::renderingData(int shift) {
    Model& m = Model::instance();
    ServiceMeteo& s = *currServiceMeteo();
    Clock& face = peers_.clockFace;
    peers_.tracker.tracciaPagina(QStringLiteral("/Bvt/Search/") + m.miaLocalita);
    face.meteoTool->updateMeteo(my_postal_code, my_country, my_td_cond, my_temp_c, my_humidity);
    face.conditionWords = my_condition_label;
    // The clock face was given the service's own code above; the model gets the translated one,
    // which myData then picks up.
    m.meteo = traduceServiceMeteo0(my_td_cond);
    const int first = s.firstDayForecast(externalXML);
    // Only the labels shift, while the forecasts keep their index: with first 6 and shift 1, day 0
    // is labelled "Sun" and day 1 "Mon".
    m.dayFirstForecast = mod7(first + shift);
    face.arrayDOW.clear();
    for (int i = 0; i < 5; ++i)
        face.setMeteo(i, giornoSettLabel[mod7(first + i + shift)], s.my_cond(externalXML, i),
                      s.temp_min_c(externalXML, i), s.temp_max_c(externalXML, i));
    face.startAnim();
    // Takes the humidity without the percent sign that the clock face shows.
    myData = {m.meteo, m.miaLocalita, my_temp_c, my_clear_humidity, m.uniqueUserID};
    peers_.php_comm.setTheData(myData);
    // Once the clock face has revealed this reading, the forecast page loads its own.
    face.once(QStringLiteral("getForecastDailyNowEvent"), {this, "getForecastDailyNowFnct"},
              [this](platform::Event&) { getForecastDailyNowFnct(); });
}

void WeatherPipeline::getForecastDailyNowFnct() {
    peers_.forecastDaily.getMeteo(Model::instance().miaLocalita);
}

// Saves and shows the choice already in the model but fetches nothing. prevServiceMeteo is left
// alone, so controlChangeMeteoServiceFnct can still see the difference.
void WeatherPipeline::changeServiceBtnFnct() {
    Model& m = Model::instance();
    ServiceMeteo* chosen = adapterFor(m.meteoService);
    if (!chosen)
        return; // the sub-menu only offers the two services
    peers_.preferences.writePreferences();
    peers_.settingPage.optionsSettings->setServiceName(chosen->smName);
}

// Fetches again only if the service differs from the one last recorded; a prevServiceMeteo that is
// still null counts as different.
void WeatherPipeline::controlChangeMeteoServiceFnct() {
    if (currServiceMeteo() == prevServiceMeteo)
        return;
    platform::InputField& field = *peers_.popUpMeteo.localitaLbl;
    if (!field.text().isEmpty())
        field.setText(Model::instance().miaLocalita);
    okPopUpFnct();
    // Read afresh, because the fetch may have moved a city with characters above 'z' back to
    // serviceMeteo1.
    prevServiceMeteo = currServiceMeteo();
}
