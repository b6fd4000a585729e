#include "server/MeteoDB.h"

#include "model/Model.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/drawing/Fonts.h"
#include "platform/scene/AccessibleTree.h"
#include "widgets/Condition.h"
#include "widgets/Palette.h"
#include "widgets/Temperature.h"
#include "widgets/Termometro.h"
#include "widgets/TextFit.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

using platform::Clip;
using platform::TextField;

namespace {

// Columns of a row, in the panel's units; every row is 38 high and centred on y 19.
constexpr double midY = 19;
constexpr double numX = 30, numW = 26;
constexpr double iconX = 62, iconScale = 0.36;
constexpr double placeLeft = 86, placeW = 198, placeY = 13, dateY = 29;
// The thermometer is drawn wider than its height alone would make it, or its column would
// be a hairline at this size.
constexpr double termoX = 297, termoY = 22.5, termoScaleX = 0.11, termoScaleY = 0.068;
constexpr double tempX = 330, tempW = 44;
constexpr double drop0X = 370, drop1X = 390, dropScale = 0.5;
constexpr double humidX = 430, humidW = 56;
// A long place shrinks this far before it is cut short.
constexpr double placeMinScale = 0.8;
constexpr int placeMaxChars = 120;
// Dates QDateTime writes with a four-digit year.
constexpr double tsLimit = 253402300799.0;

TextField* makeText(Clip* row, const QString& name, const platform::TextStyle& style, double x,
                    double y) {
    auto* t = new TextField(row, name, style, {});
    t->setPos(x, y);
    return t;
}

// Server texts are one line of plain text here: no line breaks or control characters.
QString oneLine(const QString& text) {
    QString out = text.left(placeMaxChars);
    for (QChar& c : out)
        if (!c.isPrint())
            c = u' ';
    return out.simplified();
}

} // namespace

MeteoDB::MeteoDB(Clip* parent, int index)
    : Clip(parent, QStringLiteral("meteoDB%1").arg(index)), index(index) {
    // A reading reads as one line: place, time, temperature and humidity.
    setAccessible({.role = QAccessible::ListItem,
                   .name = [this] { return platform::AccessibleTree::lineOf(*this); },
                   .leaf = true});
    bgEven = new platform::Picture(this, QStringLiteral("bgEven"), QStringLiteral("socialRow"),
                                   QStringLiteral("bgEven"));
    bgOdd = new platform::Picture(this, QStringLiteral("bgOdd"), QStringLiteral("socialRow"),
                                  QStringLiteral("bgOdd"));
    bgEven->setVisible(index % 2 == 0);
    bgOdd->setVisible(index % 2 != 0);

    const platform::TextStyle valueStyle{
        .size = 16, .bold = true, .color = Palette::dialInk, .align = Qt::AlignCenter};
    num = makeText(
        this, QStringLiteral("num"),
        {.size = 13, .bold = true, .color = Palette::dialInkSoft, .align = Qt::AlignCenter}, numX,
        midY);
    location = makeText(this, QStringLiteral("location"),
                        {.size = 15,
                         .bold = true,
                         .color = Palette::dialInk,
                         .align = Qt::AlignLeft | Qt::AlignVCenter},
                        placeLeft, placeY);
    location->setField(QRectF(0, -11, placeW, 22));
    dateGMT = makeText(
        this, QStringLiteral("dateGMT"),
        {.size = 11, .color = Palette::dialInkSoft, .align = Qt::AlignLeft | Qt::AlignVCenter},
        placeLeft, dateY);
    dateGMT->setField(QRectF(0, -8, placeW, 16));
    temperature = makeText(this, QStringLiteral("temperature"), valueStyle, tempX, midY);
    humidity = makeText(this, QStringLiteral("humidity"), valueStyle, humidX, midY);

    condition = new Condition(this, QStringLiteral("condition"));
    condition->setPos(iconX, midY);
    condition->setScaleXY(iconScale);
    condition->dbMode = true;
    termo = new Termometro(this, QStringLiteral("termo"));
    termo->setPos(termoX, termoY);
    termo->setScaleX(termoScaleX);
    termo->setScaleY(termoScaleY);
    termo->setVisible(false);
    goccia0 = makeDrop(QStringLiteral("goccia0"), drop0X);
    goccia1 = makeDrop(QStringLiteral("goccia1"), drop1X);

    // A row only shows once it holds a reading.
    setVisible(false);
}

Clip* MeteoDB::makeDrop(const QString& name, double x) {
    // The outline shows how full the drop could be; the drop itself is scaled by humidity.
    auto* outline = new platform::Picture(this, name + QStringLiteral("Outline"),
                                          QStringLiteral("dropOutline"));
    outline->setPos(x, midY);
    outline->setScaleXY(dropScale);
    auto* drop = new Clip(this, name);
    drop->setPos(x, midY);
    auto* water = new platform::Picture(drop, QStringLiteral("water"), QStringLiteral("drop"));
    water->setScaleXY(dropScale);
    drop->setVisible(false);
    outline->setVisible(false);
    return drop;
}

void MeteoDB::populateData(const QString& code, const QString& place, const QString& temp,
                           const QString& humid, const QString& ts, int rank) {
    // A row shows another reading each time: no icon of the last one may stay behind.
    condition->dbMode = true;
    condition->resettaMeteo();
    condition->settaMeteo(code.trimmed());
    termo->setVisible(true);

    place_ = oneLine(place);
    showPlace();
    temp_c = Temperature::parse(temp) ? temp.trimmed() : QStringLiteral("--");
    temperature->setText(temperatureText(temp_c));
    num->setText(QString::number(rank));
    const auto h = Temperature::parse(humid);
    humidity->setText(h ? QString::number(*h) + u'%' : QStringLiteral("--"));

    dateGMT->setText(gmtText(ts));

    const auto t = Temperature::parse(temp_c);
    // No temperature: an empty column rather than the last reading's.
    termo->setTermo(t ? *t : Termometro::tempMin);

    const auto [s0, s1] = dropScales(h.value_or(0));
    goccia0->setScaleXY(s0);
    goccia1->setScaleXY(s1);
    for (Clip* c : {goccia0, goccia1, child(QStringLiteral("goccia0Outline")),
                    child(QStringLiteral("goccia1Outline"))})
        c->setVisible(true);
    setVisible(true);
    // Measured once the list can be seen: a closed panel's rows cost no font until it opens.
    layOutWhenSeen();
}

void MeteoDB::updateUnits() {
    if (temp_c.isEmpty())
        return; // never filled
    temperature->setText(temperatureText(temp_c));
    layOutWhenSeen();
}

void MeteoDB::layOut() {
    fitPlace();
    TextFit::fit(num, numW, 22);
    TextFit::fit(temperature, tempW, 24);
    TextFit::fit(humidity, humidW, 22);
}

void MeteoDB::showPlace() {
    location->setScaleXY(1);
    location->setField(QRectF(0, -11, placeW, 22));
    location->setText(place_);
}

void MeteoDB::fitPlace() {
    showPlace();
    const double w = location->textWidth();
    if (w <= placeW)
        return;
    // The field widens as it shrinks, so that it still spans the column.
    const double scale = std::max(placeMinScale, placeW / w);
    const double room = placeW / scale;
    location->setScaleXY(scale);
    location->setField(QRectF(0, -11, room, 22));
    if (w <= room)
        return;
    // Still too long at the smallest size: cut it short where it fits.
    const QFontMetricsF fm(
        platform::Fonts::font(location->style().face, location->style().size, true));
    QString text = fm.elidedText(place_, Qt::ElideRight, room);
    location->setText(text);
    while (location->textWidth() > room && text.size() > 1) {
        text = text.left(text.size() - 2) + QChar(0x2026);
        location->setText(text);
    }
}

std::pair<double, double> MeteoDB::dropScales(double humidity) {
    if (!std::isfinite(humidity))
        return {0, 0};
    const double first = std::clamp(humidity / 50, 0.0, 1.0);
    const double second = humidity < 50 ? 0 : std::min((humidity - 50) / 50, 1.0);
    return {first, second};
}

QString MeteoDB::gmtText(const QString& ts) {
    bool ok = false;
    const double secs = ts.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(secs) || std::abs(secs) > tsLimit)
        return {};
    const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(std::floor(secs)), QTimeZone::utc());
    const QDate d = at.date();
    return QStringLiteral("%1 - %2 - %3 @ %4 GMT")
        .arg(d.day())
        .arg(d.month())
        .arg(d.year())
        .arg(at.time().toString(QStringLiteral("HH:mm:ss")));
}

QString MeteoDB::temperatureText(const QString& celsius) {
    const auto c = Temperature::parse(celsius);
    if (!c)
        return QStringLiteral("--");
    if (Model::instance().units == u"metric") {
        const double v = *c == 0 ? 0 : *c; // no "-0"
        return QString::number(v) + u'°';
    }
    return QString::number(*Temperature::toFahrenheit(celsius)) + u'°';
}
