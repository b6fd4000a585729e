/*
 * Fills and redraws one row of the daily forecast. setDataFC stores the slot's raw numbers and
 * untranslated condition, writes the texts and shows the row; drawTemperature and drawWind build
 * their texts from those stored values, so a change of units needs no new reply. Each path that
 * changes a text then calls layOutWhenSeen, because layOut works from the measured widths of the
 * texts.
 */
#include "weather/HourlyFC.h"

#include "model/LangText.h"
#include "model/Model.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/scene/AccessibleTree.h"
#include "widgets/Condition.h"
#include "widgets/Palette.h"
#include "widgets/TextFit.h"

#include <algorithm>
#include <cmath>

using platform::TextField;

namespace {

// Columns of a row, in the row's own units; a row is 66 high.
constexpr double timeX = 50, timeW = 64, fromY = 21, toY = 47;
// The y of 33 is the middle of the 66-high row; the two lines of text, at 21 and 47, lie on either
// side of it.
constexpr double iconX = 118, iconY = 33, iconScale = 0.5;
constexpr double textLeft = 154, condY = 21, condW = 164, valueY = 47;
constexpr double arrowX = 346, arrowY = 33;
constexpr double speedX = 414, speedY = 33, speedW = 96;

TextField* makeText(platform::Clip* row, const QString& name, const platform::TextStyle& style,
                    const QRectF& field, double x, double y) {
    auto* t = new TextField(row, name, style, field);
    t->setPos(x, y);
    t->setTouchTransparent();
    return t;
}

// "21" + ":00" in the small size.
QString hourText(int hour, double hourSize) {
    return QStringLiteral("<font size='%1'>%2</font><font size='11'>:00</font>")
        .arg(hourSize)
        .arg(hour);
}

// One line that starts at the field's left edge and shrinks as a whole when it is too long.
void fitLeft(TextField* t, double width, double height) {
    // The field grows to the text and the scale brings it back to the column: text 203 wide gives
    // a field of 205 and a scale of 164 / 205 = 0.8. Shorter text keeps the full column and a
    // scale of 1.
    const double w = std::max(width, t->textWidth() + 2);
    t->setField(QRectF(0, -height / 2, w, height));
    t->setScaleXY(width / w);
}

// Any value other than "metric" selects Fahrenheit and miles per hour.
bool metricUnits() {
    return Model::instance().units == QLatin1String("metric");
}

} // namespace

HourlyFC::HourlyFC(platform::Clip* container, const QString& name)
    : platform::Clip(container, name) {
    // A slot reads as one line: its times, the weather, the temperature, humidity and wind.
    setAccessible({.role = QAccessible::ListItem,
                   .name = [this] { return platform::AccessibleTree::lineOf(*this); },
                   .leaf = true});
    bg = new platform::Picture(this, QStringLiteral("bg"), QStringLiteral("forecastPage"),
                               QStringLiteral("stripe"));
    bg->setTouchTransparent();

    const QColor ink = Palette::dialInk, soft = Palette::dialInkSoft;
    // Both hour texts start with an empty field; layOut fits them to timeW once they have text.
    timeFrom = makeText(this, QStringLiteral("timeFrom"),
                        {.size = 20, .bold = true, .color = ink, .align = Qt::AlignCenter}, {},
                        timeX, fromY);
    timeTo = makeText(this, QStringLiteral("timeTo"),
                      {.size = 15, .color = soft, .align = Qt::AlignCenter}, {}, timeX, toY);
    condition = new Condition(this, QStringLiteral("condition"));
    condition->setPos(iconX, iconY);
    condition->setScaleXY(iconScale);
    condition->setTouchTransparent();
    weatherCond = makeText(this, QStringLiteral("weatherCond"),
                           {.size = 17, .color = ink, .align = Qt::AlignLeft | Qt::AlignVCenter},
                           QRectF(0, -12, condW, 24), textLeft, condY);
    temp = makeText(
        this, QStringLiteral("temp"),
        {.size = 17, .bold = true, .color = ink, .align = Qt::AlignLeft | Qt::AlignVCenter},
        QRectF(0, -12, 80, 24), textLeft, valueY);
    // Starts at the same x as the temperature; layOut moves it to the right once the temperature's
    // width is known.
    humidity = makeText(this, QStringLiteral("humidity"),
                        {.size = 14, .color = soft, .align = Qt::AlignLeft | Qt::AlignVCenter},
                        QRectF(0, -11, 80, 22), textLeft, valueY);
    windarrow = new platform::Picture(this, QStringLiteral("windarrow"),
                                      QStringLiteral("forecastPage"), QStringLiteral("windArrow"));
    windarrow->setPos(arrowX, arrowY);
    windarrow->setTouchTransparent();
    windSpeed = makeText(this, QStringLiteral("windSpeed"),
                         {.size = 26, .bold = true, .color = ink, .align = Qt::AlignCenter}, {},
                         speedX, speedY);
    setVisible(false);
}

// Column 2, row 3 stands at x = 560 * 2 = 1120 and y = 193 + 66 * 3 = 391.
QPointF HourlyFC::placeOf(int column, int row) {
    return {widthPage * column, firstRowY + rowPitch * row};
}

double HourlyFC::roundHalfUp(double v, int decimals) {
    const double f = std::pow(10.0, decimals);
    // Scaling by ten leaves 3.25 as 32.4999...: a hair of tolerance keeps the half a half.
    return std::floor(v * f + 0.5 + 1e-9) / f;
}

QString HourlyFC::shortest(double v) {
    if (v == 0)
        v = 0; // no "-0"
    // Fifteen significant digits hide the binary tail of a value such as 3.3, and the 'g' format
    // drops trailing zeros, so 3.0 reads "3".
    return QString::number(v, 'g', 15);
}

QString HourlyFC::temperatureText(double celsius, bool metric) {
    // A slot whose reply had no number here.
    if (!std::isfinite(celsius))
        return QStringLiteral("--");
    if (metric)
        return shortest(roundHalfUp(celsius)) + QStringLiteral("°");
    // Converts the unrounded Celsius value: 10.5 gives 50.9 and so 51°F, where rounding to 11
    // first would give 52°F.
    return shortest(roundHalfUp(celsius * 1.8 + 32)) + QStringLiteral("°F");
}

QString HourlyFC::windNumber(double mps, bool metric) {
    if (!std::isfinite(mps))
        return QStringLiteral("--");
    // One mile per hour is 0.44704 m/s, so 10 m/s becomes 22.37 and reads "22.4".
    return shortest(roundHalfUp(metric ? mps : mps / 0.44704, 1));
}

void HourlyFC::setDataFC(const QDateTime& from, const QDateTime& to, const QString& code,
                         const QString& name, const QString& translated, double direction,
                         double speed, double temperature, const QString& humidityText, int column,
                         int row) {
    Clip::setPos(placeOf(column, row));
    bg->setAlpha(stripeAlpha(row));
    // Kept untranslated because setLang looks up the label by this name. The numbers below must
    // likewise be stored before drawTemperature and drawWind read them.
    weatherCondOriginal = name;
    _my_temp_c = temperature;
    _my_wind_speed = speed;
    humidityText_ = humidityText;

    timeFrom->setHtmlText(hourText(from.time().hour(), 20));
    // A slot that ends at midnight reads 21:00 to 24:00; one that starts at midnight keeps 0:00.
    const int toHour = to.time().hour();
    timeTo->setHtmlText(hourText(toHour == 0 ? 24 : toHour, 15));
    weatherCond->setText(translated);
    drawTemperature();
    windarrow->setRotation(direction);
    drawWind();
    condition->settaMeteoEach3hours(code);
    setVisible(true);
    layOutWhenSeen();
}

void HourlyFC::layOut() {
    TextFit::fit(timeFrom, timeW, 26);
    TextFit::fit(timeTo, timeW, 20);
    fitLeft(weatherCond, condW, 24);
    temp->setField(QRectF(0, -12, temp->textWidth() + 2, 24));
    // Follows the temperature's current width, with a gap of 5: a temperature 30 wide puts the
    // humidity at 154 + 30 + 5 = 189. Hence a change of units has to lay the row out again.
    humidity->setX(temp->x() + temp->textWidth() + 5);
    humidity->setField(QRectF(0, -11, humidity->textWidth() + 2, 22));
    TextFit::fit(windSpeed, speedW, 34);
}

void HourlyFC::drawTemperature() {
    temp->setText(temperatureText(_my_temp_c, metricUnits()));
    // Without a humidity the field stays empty instead of showing a lone percent sign.
    humidity->setText(humidityText_.isEmpty() ? QString() : humidityText_ + QStringLiteral("%"));
}

void HourlyFC::drawWind() {
    const bool metric = metricUnits();
    // The unit comes from the language pack: shown as text, never as markup.
    const QString unit = LangText::text(metric ? QStringLiteral("mps") : QStringLiteral("mph"));
    const QString fallback = metric ? QStringLiteral("m/s") : QStringLiteral("mp/h");
    windSpeed->setHtmlText(
        windNumber(_my_wind_speed, metric) + QStringLiteral("<font size='11'> ") +
        (unit.isEmpty() ? fallback : unit).toHtmlEscaped() + QStringLiteral("</font>"));
}

void HourlyFC::hideThis() {
    setVisible(false);
}

void HourlyFC::setLang(const QDomElement& node) {
    const QString lang = Model::instance().currLang;
    // A hidden row is skipped, since setDataFC gives it a translated text before showing it again.
    // The language is recorded either way, so a repeated call in the same language does no work.
    if (visible() && localLang != lang) {
        weatherCond->setText(LangText::getLabelTranslate(node, weatherCondOriginal));
        layOutWhenSeen();
    }
    localLang = lang;
}

void HourlyFC::updateUnits() {
    drawTemperature();
    drawWind();
    layOutWhenSeen();
}
