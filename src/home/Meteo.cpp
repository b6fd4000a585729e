/*
 * Shows the current weather beside its place name and runs a loading line while data is awaited.
 * resetMeteo blanks the texts and starts the line; updateMeteo or errorMeteo ends it. The last
 * temperature is kept in Celsius, so updateUnits can redraw it without a new reading. Names wider
 * than their fields are scrolled by frame subscriptions that updateMeteo starts once the texts are
 * set.
 */
#include "home/Meteo.h"

#include "model/Model.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/scene/Stage.h"
#include "widgets/Condition.h"
#include "widgets/Palette.h"
#include "widgets/Temperature.h"

#include <cmath>

namespace {

// The window is 252 × 100 around the origin; the picture takes its left part and the texts
// the rest.
constexpr double textLeft = -44, textWidth = 160;
const QPointF conditionAt(-82, -2);
constexpr double conditionScale = 0.66;

// The fields take rich text, so the value is escaped before the tags go round it; a name holding
// "&" or "<" is then shown as written.
QString bold(const QString& text) {
    return "<b>" + text.toHtmlEscaped() + "</b>";
}

// One marquee step of a field: rest, move left a pixel per frame until the text's end stands
// 19 pixels inside the field, then jump back to the start.
void marqueeStep(platform::TextField* field, double& counter) {
    // The counter falls by one a frame from 20. With an overflow of 30, the values 19 to 0 hold
    // the text still, -1 to -49 scroll it by 1 to 49 pixels, and -50 sets the counter back to 20.
    // The next frame then puts the scroll back to 0.
    counter -= 1;
    const double overflow = std::ceil(field->textWidth()) - field->field().width();
    if (counter > -(overflow + 20))
        field->setScrollH(counter < 0 ? -counter : 0);
    else
        counter = 20;
}

} // namespace

Meteo::Meteo(platform::Clip* parent, const QString& name) : platform::Clip(parent, name) {
    new platform::Picture(this, QStringLiteral("meteoWindow"), QStringLiteral("meteoWindow"));
    condizioni = new Condition(this, QStringLiteral("condizioni"));
    condizioni->setPos(conditionAt);
    condizioni->setScaleXY(conditionScale);

    platform::TextStyle style{.face = QStringLiteral("FreeSerif"),
                              .size = 14,
                              .bold = true,
                              .color = Palette::dialInk,
                              .align = Qt::AlignCenter};
    localita = new platform::TextField(this, QStringLiteral("localita"), style,
                                       QRectF(textLeft, -42, textWidth, 21));
    country = new platform::TextField(this, QStringLiteral("country"), style,
                                      QRectF(textLeft, -22, textWidth, 20));
    style.size = 15;
    // Temperature and humidity share the lower row, 80 units each: -44 to 36 and 36 to 116.
    temperatura = new platform::TextField(this, QStringLiteral("temperatura"), style,
                                          QRectF(textLeft, 4, textWidth / 2, 26));
    umidita = new platform::TextField(this, QStringLiteral("umidita"), style,
                                      QRectF(textLeft + textWidth / 2, 4, textWidth / 2, 26));
    loadingThinMC = new platform::FrameClip(this, QStringLiteral("loadingThinMC"),
                                            QStringLiteral("loadingThin"));
    loadingThinMC->setPos(textLeft + textWidth / 2, 38);
    // Blank, with the fetch under way, until the first reading.
    loadingThinMC->gotoAndPlay(1);
}

// Cuts at the first comma; a name without one is returned unchanged.
QString Meteo::trimCountry(const QString& city) {
    const qsizetype comma = city.indexOf(',');
    return comma < 0 ? city : city.left(comma);
}

void Meteo::updateMeteo(const QString& city, const QString& countryName, const QString& code,
                        const QString& temperature, const QString& humidity) {
    loadingThinMC->setVisible(false);
    loadingThinMC->stop();
    // A temperature that is not a number is treated like a missing one.
    if (const auto t = Temperature::parse(temperature)) {
        // Stored as a whole number and only when the text parses, so a missing value leaves the
        // stored reading as it was.
        _my_temp_c = Temperature::roundHalfUp(*t);
        drawTemperature();
    }
    umidita->setHtmlText(bold(humidity));
    localita->setHtmlText(bold(trimCountry(city)));
    // The field gets what the model returns for the country's name, not the name itself.
    country->setHtmlText(bold(Model::instance().getCountryCode(countryName)));
    condizioni->settaMeteo(code);
    // Must follow the texts above, because the decision to scroll compares their widths with the
    // fields.
    startMarquees();
}

void Meteo::startMarquees() {
    // Once started a marquee runs for the widget's life; starting it again changes nothing.
    if (localita->textWidth() > localita->field().width() && !cityScroll_.active())
        cityScroll_ = stage().clock().onFrame([this] { scrollaTxt(); });
    // The city and the country are checked apart, so one can scroll while the other stands still.
    if (country->textWidth() > country->field().width() && !countryScroll_.active())
        countryScroll_ = stage().clock().onFrame([this] { scrollaTxtCountry(); });
}

void Meteo::scrollaTxt() {
    marqueeStep(localita, scrollo);
}
void Meteo::scrollaTxtCountry() {
    marqueeStep(country, scrolloCountry);
}

// Needs a stored temperature: updateMeteo calls it right after storing one, and updateUnits checks
// first. Units other than "metric" are shown as Fahrenheit.
void Meteo::drawTemperature() {
    const int c = *_my_temp_c;
    if (Model::instance().units == QLatin1String("metric"))
        temperatura->setHtmlText(bold(QString::number(c) + QStringLiteral("°c")));
    else
        temperatura->setHtmlText(
            bold(QString::number(*Temperature::toFahrenheit(QString::number(c))) +
                 QStringLiteral("°f")));
}

// Ends the loading line and leaves the texts and the picture as they are.
void Meteo::errorMeteo() {
    loadingThinMC->stop();
    loadingThinMC->setVisible(false);
}

void Meteo::resetMeteo() {
    loadingThinMC->setVisible(true);
    loadingThinMC->gotoAndPlay(1);
    for (platform::TextField* f : {temperatura, umidita, localita, country})
        f->setHtmlText(QStringLiteral("<b> </b>"));
    condizioni->resettaMeteo();
}

// Before the first numeric reading there is nothing to convert, and the field is left alone.
void Meteo::updateUnits() {
    if (_my_temp_c)
        drawTemperature();
}

// The tap is passed on as an event, so what it opens is decided by whoever listens.
void Meteo::clickMeteo() {
    Model::instance().vibra(50);
    dispatch(QStringLiteral("clickMeteoTool"));
}
