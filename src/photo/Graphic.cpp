/*
 * Builds the weather overlay from panels, pictures and text fields at fixed places, and fills in
 * the texts on demand. updateGraphic writes the weather and keeps the temperature as a Celsius
 * number, from which updateUnits can write it again when the unit changes. updateGraphic and
 * setCaption set their texts first and then ask for layOutWhenSeen, because layOut measures those
 * texts to scale their holders and size the caption's plate.
 */
#include "photo/Graphic.h"

#include "model/LangText.h"
#include "model/Model.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/scene/Stage.h"
#include "widgets/Condition.h"
#include "widgets/Temperature.h"

#include <QLinearGradient>

using platform::TextField;

namespace {
const QColor white(255, 255, 255);
const QColor mist(226, 232, 246);

QString fahrenheit(double celsius) {
    return QString::number(*Temperature::toFahrenheit(QString::number(celsius)));
}

// A band of shade that keeps white text readable on a light photo and is hardly seen on a
// dark one.
void shade(platform::Clip* parent, const QString& name, const QRectF& band, bool towardsBottom) {
    // The gradient runs in the same coordinates as the band, so the stops are fractions of its
    // height. For the top band, 0 to 190, alpha goes from 215 at y = 0 through 125 at 85.5 to 0 at
    // 190; the bottom band runs the other way.
    QLinearGradient g(0, band.top(), 0, band.bottom());
    const QColor dark(8, 12, 28, 215), clear(8, 12, 28, 0);
    g.setColorAt(0, towardsBottom ? clear : dark);
    g.setColorAt(towardsBottom ? 0.35 : 0.45, QColor(8, 12, 28, 125));
    g.setColorAt(1, towardsBottom ? dark : clear);
    new platform::Panel(parent, name, band, g);
}
} // namespace

Graphic::Graphic(platform::Clip* parent) : platform::Clip(parent, QStringLiteral("graphic")) {
    shade(this, QStringLiteral("shadeTop"), QRectF(0, 0, 720, 190), false);
    shade(this, QStringLiteral("shadeBottom"), QRectF(0, 350, 720, 370), true);

    // The small clock, top right: the page's back button sits top left on the screen.
    auto* clockFace = new platform::Clip(this, QStringLiteral("clockFace"));
    clockFace->setPos(630, 90);
    // The dial is created before the hands so that they are drawn over it.
    new platform::Picture(clockFace, QStringLiteral("dial"), QStringLiteral("overlayClock"),
                          QStringLiteral("dial"));
    lO = new platform::Picture(clockFace, QStringLiteral("lO"), QStringLiteral("overlayClock"),
                               QStringLiteral("hour"));
    lM = new platform::Picture(clockFace, QStringLiteral("lM"), QStringLiteral("overlayClock"),
                               QStringLiteral("minute"));
    lS = new platform::Picture(clockFace, QStringLiteral("lS"), QStringLiteral("overlayClock"),
                               QStringLiteral("second"));

    // Created before the caption so that it lies behind it. The width of 120 only holds until
    // layOut fits the plate to the text.
    imhereBg = new platform::Panel(this, QStringLiteral("imhereBg"), QRectF(0, 0, 120, 36),
                                   QColor(0xEE, 0x5A, 0x3C), 18);
    imhereBg->setPos(34, 428);
    imhere = new TextField(this, QStringLiteral("imhere"),
                           {.size = 22, .bold = true, .color = white}, QRectF(0, 0, 660, 36));
    imhere->setPos(43, 429);

    cityMC = new platform::Clip(this, QStringLiteral("cityMC"));
    cityMC->setPos(30, 468);
    // The field is far wider than cityWidth, so a long name is measured at full size and then
    // shrunk with its holder. The field starts at the holder's origin, so shrinking keeps its top
    // left corner in place.
    localita = new TextField(cityMC, QStringLiteral("localita"), {.size = 70, .color = white},
                             QRectF(0, 0, 1400, 100));

    dataText = new TextField(this, QStringLiteral("dataText"), {.size = 22, .color = mist},
                             QRectF(0, 0, 660, 34));
    dataText->setPos(36, 566);

    condizioni = new Condition(this, QStringLiteral("condizioni"));
    condizioni->setPos(84, 652);
    condizioni->setScaleXY(0.86);
    conditionText = new platform::Clip(this, QStringLiteral("conditionText"));
    conditionText->setPos(140, 652);
    // The field reaches from -24 to 24 around the holder's origin, so a shrunken text stays
    // centred on the row at y = 652.
    conditionLabel = new TextField(conditionText, QStringLiteral("conditionText"),
                                   {.size = 32, .color = white}, QRectF(0, -24, 900, 48));

    const platform::TextStyle number{.face = QStringLiteral("Calibri"),
                                     .size = 36,
                                     .bold = true,
                                     .color = white,
                                     .align = Qt::AlignRight};
    temperatura =
        new TextField(this, QStringLiteral("temperatura"), number, QRectF(0, -26, 150, 52));
    temperatura->setPos(420, 652);
    auto* drop = new platform::Picture(this, QStringLiteral("drop"), QStringLiteral("drop"));
    drop->setPos(600, 650);
    drop->setScaleXY(0.62);
    umidita = new TextField(this, QStringLiteral("umidita"), number, QRectF(0, -26, 100, 52));
    umidita->setPos(586, 652);
    // This has to follow the creation of the parts: a clip added later would not be reached by the
    // loop.
    for (Clip* c : children())
        c->setTouchTransparent();
    setTouchTransparent();
    writeDate();
}

void Graphic::updateGraphic(const QString& city, const QString& code, const QString& temperature,
                            const QString& humidity, const QString& condition) {
    const Model& m = Model::instance();
    // NaN stands for "no number known"; updateUnits then leaves the shown text alone.
    _my_temp_c = Temperature::parse(temperature).value_or(std::nan(""));
    // An empty temperature is tested before the unit, so it shows no unit letter. Text that is not
    // a number gives "--°F" in imperial units, but is shown as it came otherwise.
    if (temperature.isEmpty())
        temperatura->setText(QStringLiteral("--°"));
    else if (m.units == QLatin1String("imperial"))
        temperatura->setText(
            (std::isnan(_my_temp_c) ? QStringLiteral("--") : fahrenheit(_my_temp_c)) + "°F");
    else
        temperatura->setText(temperature + QStringLiteral("°C"));
    umidita->setText(humidity + u'%');
    // "Milan, Italy" becomes "Milan"; a name without a comma is kept whole.
    localita->setText(city.section(u',', 0, 0));
    condizioni->settaMeteoEach3hours(code);
    conditionLabel->setText(LangText::getLabelTranslate(LangText::currentNode(), condition));
    writeDate();
    layOutWhenSeen();
}

void Graphic::layOut() {
    // The holder starts at x = 140, so the fitted condition ends by 358, clear of the temperature
    // field that begins at 420.
    fitWidth(conditionText, conditionLabel->textWidth(), conditionWidth);
    fitWidth(cityMC, localita->textWidth(), cityWidth);
    // The plate starts at x = 34 and the caption at 43, so the extra 18 leaves 9 units on either
    // side of the text.
    imhereBg->setRect(QRectF(0, 0, imhere->textWidth() + 18, 36));
}

void Graphic::updateUnits() {
    if (std::isnan(_my_temp_c))
        return;
    if (Model::instance().units == QLatin1String("imperial"))
        temperatura->setText(fahrenheit(_my_temp_c) + QStringLiteral("°f"));
    else
        temperatura->setText(QString::number(_my_temp_c) + QStringLiteral("°c"));
}

void Graphic::resetGraphic() {
    settle(); // the last weather keeps the widths it was fitted to
    temperatura->setText(QStringLiteral(" "));
    umidita->setText(QStringLiteral(" "));
    localita->setText(QStringLiteral(" "));
    condizioni->resettaMeteo();
}

void Graphic::setLang() {
    writeDate();
}

void Graphic::setCaption(const QString& text) {
    imhere->setText(text);
    // Its plate is sized to it when the overlay is seen: measuring the caption's font is a
    // font engine of its own, which the home screen does not need.
    layOutWhenSeen();
}

QString Graphic::dateLine(const QDate& date, const QString& month, const QString& weekday) {
    return QString::number(date.day()) + u' ' + month + QStringLiteral(", ") + weekday;
}

void Graphic::writeDate() {
    // A pack without a name keeps the English one.
    const auto named = [](const QString& key) {
        // The English names in mese and giornoSett double as the lookup keys, so changing one also
        // changes which translation is found.
        const QString text = LangText::text(key);
        return text.isEmpty() ? key : text;
    };
    // The day is read from the stage's clock at the time of the call, so the line moves on to a
    // new date only when something calls this again.
    const QDate today = stage().clock().localTime().date();
    // month() counts from 1, hence the minus one. dayOfWeek() gives 1 for Monday to 7 for Sunday,
    // and the remainder by 7 puts Sunday at index 0, where giornoSett starts, while Tuesday stays
    // at 2.
    dataText->setText(
        dateLine(today, named(mese[today.month() - 1]), named(giornoSett[today.dayOfWeek() % 7])));
}

void Graphic::fitWidth(platform::Clip* holder, double textWidth, double limit) {
    // Only shrinks: a 940 wide text with a limit of 470 gets a scale of 0.5, and one that fits
    // gets 1.0, which also undoes an earlier shrink. A zero width never reaches the division.
    holder->setScaleXY(textWidth > limit ? limit / textWidth : 1.0);
}
