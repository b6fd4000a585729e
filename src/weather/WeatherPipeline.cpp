#include "weather/WeatherPipeline.h"

#include "model/Model.h"
#include "platform/Config.h"
#include "weather/ConditionTranslation.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>

namespace {

QString pickAtRandom(const QStringList& keys) {
    if (keys.isEmpty()) return {};
    const int i = int(QRandomGenerator::global()->generateDouble() * keys.size());
    return keys[std::min(i, int(keys.size()) - 1)];
}

int mod7(int v) { return ((v % 7) + 7) % 7; }

} // namespace

WeatherPipeline::WeatherPipeline(platform::Clock& clock, platform::Http& http,
                                 const platform::Config& config, WeatherDisplay& display)
    : myTimerXML(clock, 3000), loaderXML(http), loaderURUTLD(http), clock_(clock),
      config_(config), display_(display) {
    myTimerXML.onTimeout = [this] { leggoXMLtimerComplete(); };
    loaderXML.onReply = [this](const QByteArray& body) { onComplete(body); };
    loaderXML.onFailure = [this] { ioErrorHandler(); };
    loaderURUTLD.onReply = [this](const QByteArray& body) { onCompleteURUTLD(body); };
    // Without the time zone the weather that has arrived is still worth showing: unshifted.
    loaderURUTLD.onFailure = [this] { renderingData(0); };
}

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

QString WeatherPipeline::getKey() { return pickAtRandom(Model::instance().wwolKeys); }
QString WeatherPipeline::getKey1() { return pickAtRandom(Model::instance().owmKeys); }

ServiceMeteo* WeatherPipeline::adapterFor(const QString& codeName) {
    if (codeName == serviceMeteo0.codeName) return &serviceMeteo0;
    if (codeName == serviceMeteo1.codeName) return &serviceMeteo1;
    return nullptr;
}

void WeatherPipeline::updateCurrServiceMeteoPart2() { serviceMeteo0.urlPart2 = serviceMeteo0urlPart2(); }

QString WeatherPipeline::traduceServiceMeteo0(const QString& code) const {
    if (currServiceMeteo && currServiceMeteo->codeName == QLatin1String("serviceMeteo1"))
        return ConditionTranslation::traductor1to0(code);
    return code;
}

void WeatherPipeline::okPopUpFnct() {
    display_.clockActive(false);
    display_.meteoReset();
    display_.clockReset();
    Model& m = Model::instance();
    m.miaLocalita = display_.chooserLocalita();
    display_.showCityInSettings(m.miaLocalita);
    display_.writePreferences();
    updateCurrServiceMeteoPart2();
    leggoXML();
}

bool WeatherPipeline::checkCharCodeLocalita(const QString& city) {
    const bool beyondLatin =
        std::any_of(city.begin(), city.end(), [](QChar c) { return c.unicode() > 122; });
    if (!beyondLatin) return false;
    Model& m = Model::instance();
    m.meteoService = serviceMeteo1.codeName;
    m.currServiceMeteo = &serviceMeteo1;
    currServiceMeteo = prevServiceMeteo = &serviceMeteo1;
    display_.showServiceInSettings(serviceMeteo1.smName, serviceMeteo1.codeName);
    return true;
}

QString WeatherPipeline::get_xml_url_fl() const {
    if (!currServiceMeteo) return {};
    // The city is one query value: "&", "#", "+" and "=" inside it must not split the query.
    const QString city = QString::fromLatin1(
        QUrl::toPercentEncoding(Model::instance().miaLocalita));
    return currServiceMeteo->urlPart1 + city + currServiceMeteo->urlPart2;
}

void WeatherPipeline::leggoXML() {
    if (!currServiceMeteo) currServiceMeteo = adapterFor(Model::instance().meteoService);
    if (!currServiceMeteo) currServiceMeteo = &serviceMeteo0;
    checkCharCodeLocalita(Model::instance().miaLocalita);
    // A new request replaces one still under way on the same request object; only the newest
    // answer is heard. The retry timer is independent of it.
    loaderXML.get(QUrl(get_xml_url_fl(), QUrl::StrictMode));
    display_.readLangPackInitIfStored();
}

void WeatherPipeline::ioErrorHandler() {
    if (tentativi <= maxRetries) {
        ++tentativi;
        myTimerXML.start();
    } else {
        tentativi = 0;
    }
}

void WeatherPipeline::leggoXMLtimerComplete() { leggoXML(); }

bool WeatherPipeline::isCityNotFound(const QByteArray& body, const QDomDocument& parsed) {
    if (body == R"({"message":"","cod":"404"})") return true;
    const QDomElement msg = parsed.documentElement().firstChildElement("error").firstChildElement("msg");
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
    tentativi = 0;
    QDomDocument doc;
    const bool isMarkup = bool(doc.setContent(body));
    if (isCityNotFound(body, doc)) {
        display_.openChooserNotFound();
        display_.clockErrorMeteo();
        return;
    }
    // Anything that is not markup cannot be read: dropped, without a retry.
    if (!isMarkup) return;
    externalXML = doc;
    ServiceMeteo& s = *currServiceMeteo;
    my_postal_code = Model::instance().miaLocalita;
    my_country = s.my_country(doc);
    my_td_cond = s.my_td_cond(doc);
    my_temp_c = s.my_temp_c(doc);
    my_clear_humidity = s.my_clear_humidity(doc);
    my_humidity = my_clear_humidity + "%";
    my_condition_label = s.weatherDesc(doc);
    if (const auto where = s.utcTime(doc)) getUtcToLocalDelta(*where);
    else renderingData(0);
}

void WeatherPipeline::getUtcToLocalDelta(const ServiceMeteo::Position& where) {
    QUrl url(config_.value("services", "timezone") + QStringLiteral("/maps/api/timezone/xml"));
    QUrlQuery q;
    q.addQueryItem("location", where.lat + "," + where.lon);
    q.addQueryItem("timestamp", QString::number(std::llround(clock_.epochMs() / 1000.0)));
    q.addQueryItem("sensor", "true");
    url.setQuery(q);
    loaderURUTLD.get(url);
}

int WeatherPipeline::leadingInteger(const QString& text) {
    static const QRegularExpression re(R"(^\s*([+-]?\d+))");
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int WeatherPipeline::dayShift(int utcHour, int utcMinute, double offsetHours) {
    const double sum = utcHour + utcMinute / 60.0 + offsetHours;
    if (sum > 24) return 1;
    if (sum < 0) return -1;
    return 0;
}

void WeatherPipeline::onCompleteURUTLD(const QByteArray& body) {
    URUTLD_XML.setContent(body);
    const QDomElement root = URUTLD_XML.documentElement();
    int shift = 0;
    if (root.firstChildElement("status").text().trimmed().toLower() == QLatin1String("ok")) {
        const double offset = (leadingInteger(root.firstChildElement("raw_offset").text()) +
                               leadingInteger(root.firstChildElement("dst_offset").text())) /
                              3600.0;
        const QDateTime utc = clock_.utcTime();
        shift = dayShift(utc.time().hour(), utc.time().minute(), offset);
    }
    renderingData(shift);
}

void WeatherPipeline::renderingData(int shift) {
    Model& m = Model::instance();
    ServiceMeteo& s = *currServiceMeteo;
    display_.trackSearch(m.miaLocalita);
    display_.meteoUpdate(my_postal_code, my_country, my_td_cond, my_temp_c, my_humidity);
    m.meteo = traduceServiceMeteo0(my_td_cond);
    const int first = s.firstDayForecast(externalXML);
    m.dayFirstForecast = mod7(first + shift);
    display_.clockClearDays();
    for (int i = 0; i < 5; ++i)
        display_.clockSetMeteo(i, giornoSettLabel[mod7(first + i + shift)], s.my_cond(externalXML, i),
                               s.temp_min_c(externalXML, i), s.temp_max_c(externalXML, i));
    display_.clockStartAnim();
    myData = {m.meteo, m.miaLocalita, my_temp_c, my_clear_humidity, m.uniqueUserID};
    display_.postReading(myData);
    display_.armForecastDailyNow();
}

void WeatherPipeline::getForecastDailyNowFnct() {
    display_.forecastGetMeteo(Model::instance().miaLocalita);
}

void WeatherPipeline::changeServiceBtnFnct() {
    Model& m = Model::instance();
    ServiceMeteo* chosen = adapterFor(m.meteoService);
    if (!chosen) return; // the sub-menu only offers the two services
    m.currServiceMeteo = chosen;
    display_.writePreferences();
    currServiceMeteo = chosen;
    display_.showServiceInSettings(chosen->smName, chosen->codeName);
}

void WeatherPipeline::controlChangeMeteoServiceFnct() {
    if (currServiceMeteo == prevServiceMeteo) return;
    if (!display_.chooserTextEmpty()) display_.setChooserText(Model::instance().miaLocalita);
    okPopUpFnct();
    prevServiceMeteo = currServiceMeteo;
}
