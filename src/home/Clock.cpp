/*
 * Draws a clock dial with a five-day weather strip beneath it, and turns taps on it into named
 * events for its listeners. A time from setOra turns the three hands at once. A reading from
 * setMeteo is stored as raw keys and Celsius texts and then drawn, so that setLang and updateUnits
 * can redraw it without a new reading. The strip starts hidden: startAnim arms a timer, and
 * accendiMeteo shows one element per tick, with nn holding the place between ticks.
 */
#include "home/Clock.h"

#include "home/DayMC.h"
#include "home/DaySett.h"
#include "home/Meteo.h"
#include "model/LangText.h"
#include "model/Model.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/scene/AccessibleTree.h"
#include "platform/scene/Stage.h"
#include "widgets/Condition.h"
#include "widgets/Palette.h"
#include "widgets/ShareTool.h"
#include "widgets/Temperature.h"
#include "widgets/TextFit.h"

#include <algorithm>

using platform::Clip;

namespace {

// The strip: five columns across the lower panel of the dial.
// Texts keep at least 6 units apart from their neighbours.
constexpr double columnX0 = -152, columnStep = 76, columnWidth = 70;
constexpr double dayNameY = 82, iconY = 124, minY = 161, maxY = 183;
constexpr double iconScale = 0.46;

// Lists the child names column by column: mc0, dayL0, minL0, maxL0, then mc1 and so on, 20 in all.
// They must match the names given in buildStrip, because the constructor finds the fade targets by
// them.
QStringList revealOrder() {
    QStringList order;
    for (int i = 0; i < 5; ++i)
        for (const char* base : {"mc", "dayL", "minL", "maxL"})
            order << QString::fromLatin1(base) + QString::number(i);
    return order;
}

// An index past the end gives an empty string; a negative index is not checked for, so callers
// pass 0 or more.
QString at(const QStringList& list, int i) {
    return i < list.size() ? list[i] : QString();
}

// Pads the list with empty strings up to the index, so days may arrive in any order. Storing day 3
// in an empty list leaves four entries, the first three empty.
void store(QStringList& list, int i, const QString& value) {
    while (list.size() <= i)
        list << QString();
    list[i] = value;
}

} // namespace

Clock::Clock(Clip* parent)
    : Clip(parent, QStringLiteral("clock")), arrObj(revealOrder()),
      myTimer(stage().clock(), revealStepMs) {
    // Registers first, the strip over the dial's panel, the buttons, then the hands on top.
    meteoTool = new Meteo(this);
    meteoTool->setPos(0, -118);
    settTool = new DaySett(this);
    settTool->setPos(-118, -8);
    dayTool = new DayMC(this);
    dayTool->setPos(118, -8);
    shareTool = new ShareTool(this);
    shareTool->setPos(0, 38);
    buildStrip();
    meteoToolBtn =
        new platform::Panel(this, QStringLiteral("meteoToolBtn"), QRectF(-126, -50, 252, 100));
    meteoToolBtn->setPos(meteoTool->pos());
    sharelBtn = new platform::Panel(this, QStringLiteral("sharelBtn"), QRectF(-24, -24, 48, 48));
    sharelBtn->setPos(shareTool->pos());
    lO = new platform::Picture(this, QStringLiteral("lO"), QStringLiteral("lO"));
    lM = new platform::Picture(this, QStringLiteral("lM"), QStringLiteral("lM"));
    lS = new platform::Picture(this, QStringLiteral("lS"), QStringLiteral("lS"));

    // Touches on these pass to what lies beneath: the two buttons, or the background where
    // the home gestures are read.
    for (Clip* c : {lO, lM, lS, static_cast<Clip*>(shareTool), static_cast<Clip*>(meteoTool),
                    static_cast<Clip*>(settTool)})
        c->setTouchTransparent();

    // Needs buildStrip to have run, since the targets are looked up among the existing children.
    // The reset that follows uses each target without a null check, so each name must be found.
    for (int i = 0; i < stripElements; ++i)
        twA[i].target = child(arrObj[i]);
    reset();

    setAccessible({.role = QAccessible::Clock,
                   .name = [this] { return summary(); },
                   .description = [this] { return daysSummary(); }});
    meteoToolBtn->setAccessible(
        {.role = QAccessible::Button, .name = LangText::named("ChangeCity", "Change City")});
    sharelBtn->setAccessible(
        {.role = QAccessible::Button, .name = LangText::named("PhotoPage", "Photo page")});
    meteoToolBtn->on(QStringLiteral("click"), this, &Clock::meteoToolBtnFnct);
    sharelBtn->on(QStringLiteral("click"), this, &Clock::shareBtn_clickHandler);
    for (Condition* icon : mc)
        icon->on(QStringLiteral("click"), this, &Clock::clickDayFnct);
    myTimer.onTimeout = [this] { accendiMeteo(); };
}

void Clock::buildStrip() {
    const platform::TextStyle nameStyle{
        .size = 29, .color = Palette::dialInk, .align = Qt::AlignCenter};
    const platform::TextStyle lineStyle{
        .size = 16, .color = Palette::dialInk, .align = Qt::AlignCenter};
    for (int i = 0; i < 5; ++i) {
        // The columns stand at -152, -76, 0, 76 and 152; texts 70 wide on a step of 76 leave the
        // gap of 6.
        const double x = columnX0 + columnStep * i;
        const QString n = QString::number(i);
        dayL[i] = new platform::TextField(this, "dayL" + n, nameStyle, {});
        dayL[i]->setPos(x, dayNameY);
        mc[i] = new Condition(this, "mc" + n);
        platform::TextField* day = dayL[i];
        // The name is read from the text field when it is asked for, so it follows a later change
        // of day or language.
        mc[i]->setAccessible({.role = QAccessible::Button, .name = [day] { return day->text(); }});
        mc[i]->setPos(x, iconY);
        mc[i]->setScaleXY(iconScale);
        mc[i]->setHitArea(QRectF(-50, -50, 100, 100)); // the whole icon box, not just its ink
        minL[i] = new platform::TextField(this, "minL" + n, lineStyle, {});
        minL[i]->setPos(x, minY);
        maxL[i] = new platform::TextField(this, "maxL" + n, lineStyle, {});
        maxL[i]->setPos(x, maxY);
    }
    fitStrip();
}

// Goes over the whole strip and not just one column, as the day names form one group and the ten
// low and high lines another. Callers run it after their texts have changed.
void Clock::fitStrip() {
    TextFit::fitTogether(dayL, columnWidth, 40);
    std::array<platform::TextField*, 10> lines{};
    std::copy(minL.begin(), minL.end(), lines.begin());
    std::copy(maxL.begin(), maxL.end(), lines.begin() + 5);
    TextFit::fitTogether(lines, columnWidth, 22);
}

void Clock::Fade::continueTo(double alpha, double seconds) const {
    if (target)
        target->tween(Prop::Alpha, alpha, seconds, platform::Ease::Strong);
}

void Clock::setOra(int h, int m, int s) {
    dispatch(QStringLiteral("orologioVisibile"));
    // The summary changes with the minute, not with each second.
    if (h != spokenHour_ || m != spokenMinute_) {
        spokenHour_ = h;
        spokenMinute_ = m;
        accessibleNameChanged();
    }
    settaSec(s);
    settaMin(m, s);
    settaOra(h, m, s);
}

void Clock::settaSec(int s) {
    lS->setRotation(secondAngle(s));
}
void Clock::settaMin(int m, int s) {
    lM->setRotation(minuteAngle(m, s));
}
void Clock::settaOra(int h, int m, int s) {
    lO->setRotation(hourAngle(h, m, s));
}

// A day outside 0 to 4 is ignored. The texts are kept for later redraws, while the condition code
// goes straight to the icon. Nothing here makes a hidden column visible; that is left to the
// reveal.
void Clock::setMeteo(int day, const QString& dayKey, const QString& code, const QString& low,
                     const QString& high) {
    if (day < 0 || day > 4)
        return;
    store(arrayDOW, day, dayKey);
    store(lowArr, day, low);
    store(highArr, day, high);
    mc[day]->settaMeteo(code);
    drawDayName(day);
    drawTemperatures(day);
    fitStrip();
}

void Clock::startAnim() {
    accessibleNameChanged(); // a new reading
    // Re-arming only moves the next step: a reveal under way goes on from where it is.
    myTimer.stop();
    myTimer.start();
}

// One tick of the reveal. Each element shown starts the timer again, so n elements take n + 1
// ticks, the last of which only closes the sequence. The share tool is switched off at the first
// element and on again at the close.
void Clock::accendiMeteo() {
    if (nn < stripElements) {
        if (nn == 0) {
            active(true);
            animShareBtn(false);
        }
        twA[nn].target->setVisible(true);
        twA[nn].continueTo(1, fadeSeconds);
        myTimer.start();
        ++nn;
        return;
    }
    // Back to zero, so that the next startAnim begins with the first column again. The forecast
    // event follows each completed reveal, the banner event only the first.
    nn = 0;
    animShareBtn(true);
    dispatch(QStringLiteral("getForecastDailyNowEvent"));
    if (firstTime) {
        firstTime = false;
        dispatch(QStringLiteral("getBannerEvent"));
    }
}

void Clock::reset() {
    for (const Fade& f : twA) {
        f.target->setVisible(false);
        f.target->setAlpha(0);
        f.continueTo(0, 0.001);
    }
}

void Clock::active(bool flag) {
    shareActive = flag;
}
void Clock::animShareBtn(bool flag) {
    shareTool->active(flag);
}
void Clock::errorMeteo() {
    meteoTool->errorMeteo();
}

// Columns beyond the stored lists have had no reading and stay blank. The strip is fitted again at
// the end because translated texts differ in length.
void Clock::setLang() {
    for (int i = 0; i < 5; ++i) {
        if (i < arrayDOW.size())
            drawDayName(i);
        if (i < lowArr.size())
            drawTemperatures(i);
    }
    fitStrip();
}

// Converts afresh from the stored Celsius texts, so switching units back and forth adds no
// rounding error.
void Clock::updateUnits() {
    for (int i = 0; i < 5; ++i)
        if (i < lowArr.size())
            drawTemperatures(i);
    fitStrip();
}

void Clock::meteoToolBtnFnct(platform::Event&) {
    meteoTool->clickMeteo();
}

// Taps do nothing until the first reveal step has called active(true).
void Clock::shareBtn_clickHandler(platform::Event&) {
    if (!shareActive)
        return;
    Model::instance().vibra(50);
    dispatch(QStringLiteral("cameraAccessEvent"));
}

void Clock::clickDayFnct(platform::Event& e) {
    // A sender that is not one of the icons makes find return the end, which gives 5 and is
    // dropped below.
    const int day = int(std::find(mc.begin(), mc.end(), e.currentTarget) - mc.begin());
    if (day >= 5)
        return;
    // Set before the event goes out, so that a listener can read which day was tapped.
    daysNum = day;
    dispatch(QStringLiteral("getForecastDailyEvent"));
}

// Joins the time, the weather tool's line and the translated condition, leaving out empty parts.
// The minute is padded to two digits, as in 9:05, and a negative hour or minute reads as 0.
QString Clock::summary() const {
    QStringList parts{QStringLiteral("%1:%2")
                          .arg(std::max(spokenHour_, 0))
                          .arg(std::max(spokenMinute_, 0), 2, 10, QLatin1Char('0'))};
    if (const QString weather = platform::AccessibleTree::lineOf(*meteoTool); !weather.isEmpty())
        parts << weather;
    if (!conditionWords.isEmpty())
        parts << LangText::getLabelTranslate(LangText::currentNode(), conditionWords);
    return parts.join(QStringLiteral(", "));
}

// Columns without a day name are skipped; the others read as name, low and high, parted by
// semicolons.
QString Clock::daysSummary() const {
    QStringList days;
    for (std::size_t i = 0; i < dayL.size(); ++i)
        if (!dayL[i]->text().isEmpty())
            days << dayL[i]->text() + QStringLiteral(": ") + minL[i]->text() +
                        QStringLiteral(", ") + maxL[i]->text();
    return days.join(QStringLiteral("; "));
}

QString Clock::convertToFahrenheit(const QString& celsius) {
    const auto f = Temperature::toFahrenheit(celsius);
    return f ? QString::number(*f) : QStringLiteral("--");
}

QString Clock::temperatureLine(const QString& label, const QString& value) {
    // Texts from the pack and the service are shown as text, never read as markup.
    QString line = QStringLiteral("<font size='12px'>") + label.toHtmlEscaped() +
                   QStringLiteral("</font> ") + value.toHtmlEscaped() + QStringLiteral("°");
    if (label.isRightToLeft()) {
        // A right-to-left label reads from the right, and the value stays one left-to-right
        // unit, its degree sign after the number: "12° :label" rather than "12 label°".
        const QChar rle(0x202B), pdf(0x202C), lrm(0x200E);
        // The embedding mark opens a right-to-left run and pdf closes it. The two left-to-right
        // marks enclose the number and its degree sign, which would otherwise take their direction
        // from the label.
        line = rle + QStringLiteral("<font size='12px'>") + label.toHtmlEscaped() +
               QStringLiteral("</font> ") + lrm + value.toHtmlEscaped() + QStringLiteral("°") +
               lrm + pdf;
    }
    return line;
}

QString Clock::shown(const QString& celsius) const {
    // Anything that is no number (a missing value included) reads "--" in both systems.
    if (!Temperature::parse(celsius))
        return QStringLiteral("--");
    // Any setting other than "metric" gives Fahrenheit: "20" stays "20" in metric and becomes "68"
    // otherwise.
    if (Model::instance().units == QLatin1String("metric"))
        return celsius;
    return convertToFahrenheit(celsius);
}

void Clock::drawDayName(int day) {
    dayL[day]->setText(LangText::text(at(arrayDOW, day)));
}

void Clock::drawTemperatures(int day) {
    minL[day]->setHtmlText(
        temperatureLine(LangText::text(QStringLiteral("Min")), shown(at(lowArr, day))));
    maxL[day]->setHtmlText(
        temperatureLine(LangText::text(QStringLiteral("Max")), shown(at(highArr, day))));
}
