/*
 * Builds and runs the scrolling list of settings rows, numbered from 0 at the top. Labels, values
 * and marks draw the rows, and separate clips with hit areas over them take the taps. Depending on
 * the row, a tap raises an event, changes Model and then raises one, or opens rateMeUrl. A press
 * on a list taller than its window starts a drag held within myrect. Texts are set first and
 * measured later in layOut, which gives the row labels one common size.
 */
#include "pages/OptionsSettings.h"

#include "model/LangText.h"
#include "model/Model.h"
#include "platform/controls/Mirror.h"
#include "platform/controls/PageParts.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/scene/AccessibleTree.h"
#include "platform/scene/Stage.h"

#include <QDesktopServices>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

using platform::Clip;
using platform::Event;
using platform::TextField;

namespace {

using platform::PageParts::ink;
using platform::PageParts::soft;

double rowTop(int row) {
    return row * OptionsSettings::rowPitch;
}
double rowMiddle(int row) {
    return rowTop(row) + OptionsSettings::rowHeight / 2;
}

} // namespace

OptionsSettings::OptionsSettings(Clip* parent, const QRectF& window)
    : Clip(parent, QStringLiteral("optionsSettings")) {
    setPos(homeX, homeY);
    for (int i = 0; i <= rowCount; ++i) {
        // r9 closes the list: a thin rule under the last row.
        const QRectF r = i < rowCount ? QRectF(0, rowTop(i), width, rowHeight)
                                      : QRectF(24, rowTop(i) - 4, width - 48, 1);
        platform::PageParts::row(this, QStringLiteral("r%1").arg(i), r);
    }
    weatherService = label(QStringLiteral("weatherService"), 0, QStringLiteral("Weather service"));
    unitsLbl = label(QStringLiteral("unitsLbl"), 1, QStringLiteral("Units"));
    changeCity = label(QStringLiteral("changeCity"), 2, QStringLiteral("Change city"));
    socialMeteoMode = label(QStringLiteral("socialMeteoMode"), 3, QStringLiteral("Social weather"));
    vibrateOnTouch = label(QStringLiteral("vibrateOnTouch"), 4, QStringLiteral("Vibrate on touch"));
    replayTutorial = label(QStringLiteral("replayTutorial"), 5, QStringLiteral("Replay tutorial"));
    languagesTxt = label(QStringLiteral("languagesTxt"), 7, QStringLiteral("Language"));

    const platform::TextStyle value{
        .size = 16, .color = soft, .align = Qt::AlignRight | Qt::AlignVCenter};
    meteoServicetxt = new TextField(this, QStringLiteral("meteoServicetxt"), value,
                                    QRectF(170, rowMiddle(0) - 14, 180, 28));
    city =
        new TextField(this, QStringLiteral("city"), value, QRectF(170, rowMiddle(2) - 14, 180, 28));
    for (int row : {0, 2, 3, 5, 7}) {
        auto* more = new platform::Picture(this, QStringLiteral("chevron%1").arg(row),
                                           QStringLiteral("chevron"));
        // labelRooms repeats this 18, as well as the 150 of the metric state and the 40 of the
        // vibration check below: when one of these marks moves, its number there must change too.
        more->setPos(width - 18, rowMiddle(row));
        more->setTouchTransparent();
    }

    auto unitState = [this](const QString& name, double x, const QString& english) {
        auto* state = new platform::FrameClip(this, name, QStringLiteral("unitState"));
        state->setPos(x, rowMiddle(1));
        state->setTouchTransparent();
        auto* txt =
            new TextField(state, QStringLiteral("txt1"),
                          {.size = 15, .bold = true, .color = ink, .align = Qt::AlignCenter},
                          QRectF(-44, -14, 88, 28));
        txt->setText(english);
        return state;
    };
    metric = unitState(QStringLiteral("metric"), width - 150, QStringLiteral("Metric"));
    imperial = unitState(QStringLiteral("imperial"), width - 54, QStringLiteral("Imperial"));

    vibrateCheck =
        new platform::FrameClip(this, QStringLiteral("vibrateCheck"), QStringLiteral("check"));
    vibrateCheck->setPos(width - 40, rowMiddle(4));
    vibrateCheck->setTouchTransparent();

    labelButtonMenu = new Clip(this, QStringLiteral("labelButtonMenu"));
    labelButtonMenu->setTouchTransparent();
    const platform::TextStyle rowLabel{
        .size = 18, .color = ink, .align = Qt::AlignLeft | Qt::AlignVCenter};
    // Both texts stand in the same place; setBtnMenuVisibilityFnct shows one of them at a time.
    for (const char* name : {"hideB", "showB"}) {
        auto* t = new TextField(labelButtonMenu, QString::fromLatin1(name), rowLabel,
                                QRectF(20, rowMiddle(6) - 16, width - 40, 32));
        t->setText(name == QLatin1String("hideB") ? QStringLiteral("Hide button menu")
                                                  : QStringLiteral("Show button menu"));
    }
    rateMeGrp = new Clip(this, QStringLiteral("rateMeGrp"));
    rateMeGrp->setTouchTransparent();
    auto* rate = new TextField(
        rateMeGrp, QStringLiteral("txt"),
        {.size = 18, .bold = true, .color = QColor(0xF4, 0x8A, 0x70), .align = Qt::AlignCenter},
        QRectF(20, rowMiddle(8) - 16, width - 40, 32));
    rate->setText(QStringLiteral("Rate me, please"));

    const auto rowArea = [](int row) { return QRectF(0, rowTop(row), width, rowHeight); };
    serviceMeteoBtn = button(QStringLiteral("serviceMeteoBtn"), rowArea(0));
    // The two areas meet at width - 102, midway between the states centred at width - 150 and
    // width - 54.
    metricUnitsBtn =
        button(QStringLiteral("metricUnitsBtn"), QRectF(width - 198, rowTop(1), 96, rowHeight));
    imperialUnitsBtn =
        button(QStringLiteral("imperialUnitsBtn"), QRectF(width - 102, rowTop(1), 102, rowHeight));
    changeCityBtn = button(QStringLiteral("changeCityBtn"), rowArea(2));
    socialMeteoModeBtn = button(QStringLiteral("socialMeteoModeBtn"), rowArea(3));
    vibrateOnTouchBtn = button(QStringLiteral("vibrateOnTouchBtn"), rowArea(4));
    replayTutorialBtn = button(QStringLiteral("replayTutorialBtn"), rowArea(5));
    menuVisibilityBtn = button(QStringLiteral("menuVisibilityBtn"), rowArea(6));
    languagesBtn = button(QStringLiteral("languagesBtn"), rowArea(7));
    rateMeBtn = button(QStringLiteral("rateMeBtn"), rowArea(8));

    // The accessible descriptions capture fields and buttons as pointers, so those must exist by
    // now.
    describeRows();

    // The event name is kept as a pointer until the click, so it must be a string that lives on,
    // such as a literal.
    auto send = [this](Clip* b, const char* event) {
        b->on(QStringLiteral("click"), {this, event}, [this, event](Event&) {
            if (!exitMode)
                dispatch(QString::fromLatin1(event));
        });
    };
    send(serviceMeteoBtn, "meteoServiceMenuEvent");
    send(socialMeteoModeBtn, "socialMeteoModeMenuEvent");
    send(changeCityBtn, "changeCityMenuBtnEvent");
    send(replayTutorialBtn, "reloadTutorialEvent");
    send(languagesBtn, "languageBtnEvent");
    onRow(vibrateOnTouchBtn, &OptionsSettings::vibrateFnct);
    onRow(menuVisibilityBtn, &OptionsSettings::menuRowFnct);
    onRow(rateMeBtn, &OptionsSettings::rateMeFnct);
    // The units buttons act whatever the page is doing.
    metricUnitsBtn->on(QStringLiteral("click"), {this, "metric"}, [this](Event&) { metricFnct(); });
    imperialUnitsBtn->on(QStringLiteral("click"), {this, "imperial"},
                         [this](Event&) { imperialFnct(); });

    setHitArea(QRectF(0, 0, width, rowTop(rowCount)));
    // A finger that moves the panel further than this scrolls it: no row is tapped.
    setTapTolerance(tapTolerance);
    on(QStringLiteral("press"), this, &OptionsSettings::mdFnct);
    // The rows take their first state from Model through the display setters, which neither
    // vibrate nor raise events.
    setUnits(Model::instance().units);
    setVibrateCheck();
    setBtnMenuVisibilityFnct();
    updateDeltaScroll(window);
}

void OptionsSettings::describeRows() {
    using platform::AccessibleTree::lineOf;
    const auto read = [](std::initializer_list<TextField*> fields) {
        // The fields are copied into a vector because the initializer list's array is gone once
        // the calling statement ends, while the lambda runs later. Texts are read at that time:
        // "Change city" and "Rome" give "Change city, Rome", and an empty city gives just "Change
        // city".
        return [fields = std::vector<TextField*>(fields)] {
            QStringList parts;
            for (TextField* f : fields)
                if (!f->text().isEmpty())
                    parts << f->text();
            return parts.join(QStringLiteral(", "));
        };
    };
    const auto button = [](Clip* b, std::function<QString()> name) {
        b->setAccessible({.role = QAccessible::Button, .name = std::move(name)});
    };
    button(serviceMeteoBtn, read({weatherService, meteoServicetxt}));
    button(changeCityBtn, read({changeCity, city}));
    button(socialMeteoModeBtn, read({socialMeteoMode}));
    button(replayTutorialBtn, read({replayTutorial}));
    button(menuVisibilityBtn, [this] { return lineOf(*labelButtonMenu); });
    button(languagesBtn, read({languagesTxt}));
    rateMeBtn->setAccessible(
        {.role = QAccessible::Link, .name = [this] { return lineOf(*rateMeGrp); }});
    for (auto [b, state, u] : {std::tuple{metricUnitsBtn, metric, "metric"},
                               std::tuple{imperialUnitsBtn, imperial, "imperial"}})
        b->setAccessible({.role = QAccessible::RadioButton,
                          .name = [state = state] { return lineOf(*state); },
                          .checked = [this, u = u] { return _units == QLatin1String(u); }});
    vibrateOnTouchBtn->setAccessible({.role = QAccessible::CheckBox,
                                      .name = read({vibrateOnTouch}),
                                      .checked = [] { return Model::instance().vibraMode; }});
}

// The width of 200 is a first value; layOut gives each label the room its row leaves.
TextField* OptionsSettings::label(const QString& name, int row, const QString& english) {
    auto* t = new TextField(this, name,
                            {.size = 18, .color = ink, .align = Qt::AlignLeft | Qt::AlignVCenter},
                            QRectF(20, rowMiddle(row) - 16, 200, 32));
    t->setTouchTransparent();
    t->setText(english);
    return t;
}

Clip* OptionsSettings::button(const QString& name, const QRectF& area) {
    auto* b = new Clip(this, name);
    b->setHitArea(area);
    return b;
}

// The counterpart of send for rows that do their work in this class: act runs at a click unless
// exitMode is set.
void OptionsSettings::onRow(Clip* b, void (OptionsSettings::*act)()) {
    b->on(QStringLiteral("click"), {this, b->name().toUtf8()}, [this, act](Event&) {
        if (!exitMode)
            (this->*act)();
    });
}

void OptionsSettings::scrollToShow(const Clip& row) {
    if (scrolls())
        platform::AccessibleTree::scrollListToShow(*this, window_, myrect.top(), myrect.bottom(),
                                                   row);
}

// deltaScroll is negative by the amount the rows overrun the window. With a window at y = 100, 500
// high, and 540 of rows, it is -40 and myrect runs from 60 to 100: at 100 the panel shows the
// first row, at 60 the last. When the rows fit, myrect has no height. Each call puts the list back
// at its top.
void OptionsSettings::updateDeltaScroll(const QRectF& window) {
    window_ = window;
    deltaScroll = window.height() - rowTop(rowCount);
    myrect =
        QRectF(homeX, window.top() + std::min(0.0, deltaScroll), 0, -std::min(0.0, deltaScroll));
    setPos(homeX, window.top());
}

// A list that fits needs no drag. Otherwise the release is awaited on the stage, not on the panel,
// so a finger lifted elsewhere still ends the drag.
void OptionsSettings::mdFnct(Event&) {
    if (deltaScroll >= 0)
        return;
    _yInit = y();
    stage().startDrag(this, myrect);
    stage().addReleaseListener({this, "scroll"}, [this](QPointF) { muFnct(); });
}

// The listener is taken off at each release, and the next press adds it again. isScroll compares
// the panel's travel with the tap tolerance: if that were 8, going from 100 to 95 would be no
// scroll, going to 85 would.
void OptionsSettings::muFnct() {
    stage().removeReleaseListener({this, "scroll"});
    _yFinish = y();
    isScroll = std::abs(_yInit - _yFinish) > tapTolerance;
    stage().stopDrag();
}

// Changes the display and _units only; writing Model is left to chooseUnits. Any value but
// "metric" shows as imperial.
void OptionsSettings::setUnits(const QString& u) {
    _units = u;
    const bool isMetric = u == QLatin1String("metric");
    const QString on = QStringLiteral("on"), off = QStringLiteral("off");
    metric->gotoAndStop(isMetric ? on : off);
    imperial->gotoAndStop(isMetric ? off : on);
}

// Tapping the unit already chosen does nothing. Model is changed before the event, so its handlers
// read the new unit.
void OptionsSettings::chooseUnits(const QString& u) {
    if (_units == u)
        return;
    Model& m = Model::instance();
    m.vibra(50);
    setUnits(u);
    m.units = u;
    dispatch(QStringLiteral("updateUnitsInterfaceEvent"));
}

void OptionsSettings::metricFnct() {
    chooseUnits(QStringLiteral("metric"));
}

void OptionsSettings::imperialFnct() {
    chooseUnits(QStringLiteral("imperial"));
}

void OptionsSettings::setVibrateCheck() {
    vibrateCheck->gotoAndStop(Model::instance().vibraMode ? 2 : 1);
}

void OptionsSettings::vibrateFnct() {
    Model& m = Model::instance();
    if (m.vibraMode) {
        m.vibraMode = false;
    } else {
        // VibrationAI runs the motor only while vibraMode is true, so the flag has to be set
        // before the call.
        m.vibraMode = true;
        m.vibra(50); // only switching on is felt
    }
    setVibrateCheck();
    dispatch(QStringLiteral("writePreferenceEvent"));
}

void OptionsSettings::btnMenuVisibilityFnct() {
    Model& m = Model::instance();
    m.menuBtn = !m.menuBtn;
    setBtnMenuVisibilityFnct();
}

void OptionsSettings::menuRowFnct() {
    btnMenuVisibilityFnct();
    dispatch(QStringLiteral("menuVisibilityEvent"));
}

// The text names what a tap will do, so it is hideB while the button menu is shown.
void OptionsSettings::setBtnMenuVisibilityFnct() {
    const bool shown = Model::instance().menuBtn;
    labelButtonMenu->child(QStringLiteral("hideB"))->setVisible(shown);
    labelButtonMenu->child(QStringLiteral("showB"))->setVisible(!shown);
}

void OptionsSettings::rateMeFnct() {
    Model::instance().vibra(50);
    if (!rateMeUrl.isEmpty())
        QDesktopServices::openUrl(QUrl(rateMeUrl));
}

// A missing text leaves the field's present one. Unit names and the rate line are fitted here from
// their starting sizes of 15 and 18; the other labels share one size and wait for layOut.
void OptionsSettings::setLang(const QDomElement& node) {
    const struct {
        TextField* field;
        const char* key;
    } texts[] = {
        {weatherService, "WeatherService"},
        {unitsLbl, "Units"},
        {changeCity, "ChangeCity"},
        {socialMeteoMode, "SocialMeteoMode"},
        {vibrateOnTouch, "VibrateOnTouch"},
        {replayTutorial, "ReplayTutorial"},
        {static_cast<TextField*>(labelButtonMenu->child(QStringLiteral("hideB"))),
         "HideButtonMenu"},
        {static_cast<TextField*>(labelButtonMenu->child(QStringLiteral("showB"))),
         "ShowButtonMenu"},
        {languagesTxt, "Language"},
        {static_cast<TextField*>(rateMeGrp->child(QStringLiteral("txt"))), "RateMePlease"},
        {static_cast<TextField*>(metric->child(QStringLiteral("txt1"))), "Metric"},
        {static_cast<TextField*>(imperial->child(QStringLiteral("txt1"))), "Imperial"},
    };
    for (const auto& [field, key] : texts) {
        const QString t = LangText::text(node, QString::fromLatin1(key));
        const bool unit = field->parentClip() == metric || field->parentClip() == imperial;
        const bool rate = field->parentClip() == rateMeGrp;
        if (unit || rate)
            platform::PageParts::fitText(field, t.isEmpty() ? field->text() : t, unit ? 15 : 18);
        else
            field->setText(t.isEmpty() ? field->text() : t); // fitted with its row below
    }
    // The node's tag name decides the reading direction. The mirroring comes before layOutWhenSeen
    // because resize goes by the alignment the fields then have.
    platform::Mirror::layOut(this, width, platform::Mirror::isRightToLeft(node.tagName()));
    layOutWhenSeen();
}

// A longer or shorter name changes the room left for its label, and so perhaps the common size of
// the labels. The same holds for setCity.
void OptionsSettings::setServiceName(const QString& name) {
    meteoServicetxt->setText(name);
    layOutWhenSeen();
}

void OptionsSettings::setCity(const QString& name) {
    city->setText(name);
    layOutWhenSeen();
}

namespace {

// A field given a new size, standing where it is anchored: at its right edge when its text
// is aligned right (a value, or a label of a page laid out from the right), else at its left,
// and centred on the row's middle.
void resize(TextField* field, double w, double h) {
    const QRectF f = field->field();
    // A right-aligned field from 170 to 350 narrowed to 100 gets its left edge at 250; a
    // left-aligned one stays at 170.
    const double left = (field->style().align & Qt::AlignRight) ? f.right() - w : f.left();
    field->setField(QRectF(left, f.center().y() - h / 2, w, h));
}

// The label in a size, on one line when it fits its room, else on two lines; whether it fits
// so.
bool setLabel(TextField* label, double size, double room) {
    // The first try is unwrapped, so that textWidth gives the length of the text on one line.
    platform::TextStyle style = label->style();
    style.size = size;
    style.wrap = false;
    label->setStyle(style);
    resize(label, room, 32);
    if (label->textWidth() <= room)
        return true;
    // The second try is wrapped and 56 high instead of 32. It passes with a single paragraph of at
    // most two lines; a word too long to break shows up as a width above room, where the 0.5
    // leaves a little play for rounding. On failure the label stays wrapped at this size.
    style.wrap = true;
    label->setStyle(style);
    resize(label, room, 56);
    const QTextDocument* doc = label->document();
    return doc && doc->blockCount() == 1 && doc->firstBlock().layout()->lineCount() <= 2 &&
           label->textWidth() <= room + 0.5;
}

} // namespace

// Works out each label's room and, on the way, resizes the two value fields, so it changes the
// panel as well as measuring it.
std::vector<OptionsSettings::LabelRoom> OptionsSettings::labelRooms() {
    // What stands at the right of each row, in the left-to-right layout: the rows mirror it.
    constexpr double chevronLeft = width - 18 - 6, pillLeft = width - 150 - 47,
                     checkLeft = width - 40 - 25;
    const double area = valueTo - labelFrom;
    // A value takes what its label leaves, and at least a little over half the row when both
    // are long; what it does not get is cut with "…".
    const auto share = [&](TextField* label, TextField* value) {
        // Measured at labelLargest whatever size the label has now, so a repeated layout does not
        // depend on the size the last one chose.
        platform::TextStyle one = label->style();
        one.size = labelLargest;
        one.wrap = false;
        label->setStyle(one);
        const double wanted = value->text().isEmpty() ? 0 : value->textWidth() + 1;
        // With an area of 320, a label of 150, a gap of 10 and a value wanting 200, the value gets
        // max(160, 176) = 176 and the label 320 - 176 - 10 = 134. A value wanting 60 gets its 60
        // and leaves 250.
        const double given =
            std::min(wanted, std::max(area - label->textWidth() - labelGap, area * 0.55));
        // An empty value keeps a field 1 wide, but its label gets the whole area without a gap.
        resize(value, std::max(given, 1.0), value->field().height());
        return area - given - (given > 0 ? labelGap : 0);
    };
    const auto before = [](double left) { return left - labelGap - labelFrom; };
    auto* hideB = static_cast<TextField*>(labelButtonMenu->child(QStringLiteral("hideB")));
    auto* showB = static_cast<TextField*>(labelButtonMenu->child(QStringLiteral("showB")));
    return {{weatherService, share(weatherService, meteoServicetxt)},
            {unitsLbl, before(pillLeft)},
            {changeCity, share(changeCity, city)},
            {socialMeteoMode, before(chevronLeft)},
            {vibrateOnTouch, before(checkLeft)},
            {replayTutorial, before(chevronLeft)},
            {hideB, width - 2 * labelFrom},
            {showB, width - 2 * labelFrom},
            {languagesTxt, before(chevronLeft)}};
}

void OptionsSettings::layOut() {
    // The two units read as a pair: one size for both. Measured here, when the panel is first
    // seen, not with every language: each measure lays the texts out.
    platform::PageParts::shareSize(
        {static_cast<TextField*>(metric->child(QStringLiteral("txt1"))),
         static_cast<TextField*>(imperial->child(QStringLiteral("txt1")))});
    const std::vector<LabelRoom> rooms = labelRooms();
    // One size for every label: the largest at which each fits its room, on one line or two.
    double size = labelLargest;
    // The size only falls, and each label starts from where the one before it stopped. At
    // labelSmallest the loop ends without another try, whether or not the label fits.
    for (const LabelRoom& r : rooms)
        while (size > labelSmallest && !setLabel(r.label, size, r.room))
            size -= 1;
    labelSize_ = size;
    // Labels that passed early may still have a larger size: if the first fits at 18 and a later
    // one needs 16, this brings the first to 16 and chooses one or two lines afresh.
    for (const LabelRoom& r : rooms)
        setLabel(r.label, size, r.room);
}
