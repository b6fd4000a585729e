#include "weather/ForecastDaily.h"

#include "home/DaysDate.h"
#include "model/LangText.h"
#include "model/Model.h"
#include "platform/controls/Picture.h"
#include "platform/controls/SwipeAI.h"
#include "platform/controls/TextField.h"
#include "platform/drawing/ArtAhead.h"
#include "platform/scene/Stage.h"
#include "weather/ApiKeys.h"
#include "weather/CloseElement.h"
#include "weather/HourlyFC.h"
#include "weather/ServiceMeteo.h"
#include "widgets/Palette.h"
#include "widgets/TextFit.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <vector>

using platform::Event;
using platform::TextField;

namespace {

// Design positions of the page's fixed parts, before the margin moves them up.
constexpr double logoX = 100, logoY = 26;
constexpr double btnX = 444, btnY = 26;
constexpr double cityX = 240, cityY = 60, cityW = 440;
constexpr double stripY = 102;
constexpr double timeLblX = 52, timeLblW = 70;
constexpr double condLblX = 221, condLblW = 224;
constexpr double windLblX = 406, windLblW = 100;

// Indexed by weekdayOf, so Sunday must stay first; monthKeys is indexed by the month number minus
// one.
const QString weekdayKeys[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};
const QString monthKeys[] = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};

// Qt counts Monday as 1 to Sunday as 7, so the remainder turns only Sunday into 0 and leaves the
// other days as they are.
int weekdayOf(const QDate& d) {
    return d.dayOfWeek() % 7;
} // 0 = Sunday

// A label of the language node, or its English text when the node lacks it.
QString labelOr(const QDomElement& node, const QString& key, const QString& english) {
    const QString t = LangText::text(node, key);
    return t.isEmpty() ? english : t;
}

double numberOr(const QString& text, double fallback) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : fallback;
}

// The design canvas's height.
constexpr double canvasHeight = 800;
// The sheet's face begins at this y, in the sheet's coordinates, and its first row 11 lower;
// while the sheet slides, as much of the face is left under the day's last row.
constexpr double faceTop = 182, faceEdge = HourlyFC::firstRowY - faceTop;

// A part of the page (its backdrop, its cream sheet) drawn down to a given bottom and no
// further: at rest the screen's, so that nothing empty lies below to slide into sight first.
class Sheet : public platform::Picture {
public:
    Sheet(platform::Clip* parent, const QString& element)
        : platform::Picture(parent, element, QStringLiteral("forecastPage"), element) {}
    void setBottom(double y) {
        if (y == bottom_)
            return;
        prepareGeometryChange();
        bottom_ = y;
        update();
    }
    QRectF boundingRect() const override {
        QRectF r = platform::Picture::boundingRect();
        r.setBottom(std::min(r.bottom(), bottom_));
        return r;
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override {
        p->save();
        p->setClipRect(boundingRect(), Qt::IntersectClip);
        platform::Picture::paint(p, o, w);
        p->restore();
    }

private:
    double bottom_ = 1e9;
};

} // namespace

ForecastDaily::ForecastDaily(platform::Clip* parent, platform::Http& http, QString owmBase,
                             QString timezoneBase)
    : platform::Page(parent, QStringLiteral("forecastDaily"), Axis::Y, Yout, Yin), loaderXML(http),
      loaderURUTLD(http, stage().clock(), std::move(timezoneBase)), owmBase_(std::move(owmBase)),
      timerDelay(stage().clock(), batchMs) {
    // The page covers the home screen while it is down, and from where its slide starts: it
    // takes every touch on it.
    setHitArea(QRectF(-400, -600, 1280, 2400));
    // The sheet's height follows the page's slide.
    setFlag(ItemSendsGeometryChanges);
    auto* backdrop = new Sheet(this, QStringLiteral("backdrop"));
    backdrop->setMouseEnabled(false);
    auto* panel = new Sheet(this, QStringLiteral("panel"));
    panel->setMouseEnabled(false);

    days = new platform::Clip(this, QStringLiteral("days"));
    days->setTouchTransparent();

    bg_forecast_daily = new platform::Clip(this, QStringLiteral("bg_forecast_daily"));
    bg_forecast_daily->setTouchTransparent();
    auto* plaque = new platform::Picture(bg_forecast_daily, QStringLiteral("plaque"),
                                         QStringLiteral("forecastPage"), QStringLiteral("strip"));
    plaque->setTouchTransparent();
    const platform::TextStyle label{.face = QStringLiteral("Damion"),
                                    .size = 23,
                                    .color = Palette::dialInk,
                                    .align = Qt::AlignCenter};
    timeLbl = new TextField(bg_forecast_daily, QStringLiteral("timeLbl"), label, {});
    weatherCondLbl = new TextField(bg_forecast_daily, QStringLiteral("weatherCondLbl"), label, {});
    windLbl = new TextField(bg_forecast_daily, QStringLiteral("windLbl"), label, {});
    timeLbl->setX(timeLblX);
    weatherCondLbl->setX(condLblX);
    windLbl->setX(windLblX);

    city = new TextField(
        this, QStringLiteral("city"),
        {.size = 22, .bold = true, .color = Palette::pageInk, .align = Qt::AlignCenter}, {});
    city->setTouchTransparent();

    updateBtn = new platform::FrameClip(this, QStringLiteral("updateBtn"),
                                        QStringLiteral("forecastRefresh"));
    updateBtn->setMouseChildren(false);
    plemy_logo_icon =
        new platform::Picture(this, QStringLiteral("plemy_logo_icon"),
                              QStringLiteral("forecastPage"), QStringLiteral("logoIcon"));
    plemy_logo_label =
        new platform::Picture(this, QStringLiteral("plemy_logo_label"),
                              QStringLiteral("forecastPage"), QStringLiteral("logoLabel"));
    setMargin(0);

    swipe = new platform::SwipeAI(this, {this}, QStringLiteral("closePageEvt"),
                                  QStringLiteral("prevPageEvt"), QString(),
                                  QStringLiteral("nextPageEvt"));
    on(QStringLiteral("closePageEvt"), this, &ForecastDaily::closePageFnct);
    on(QStringLiteral("prevPageEvt"), this, &ForecastDaily::prevPageFnct);
    on(QStringLiteral("nextPageEvt"), this, &ForecastDaily::nextPageFnct);
    updateBtn->on(QStringLiteral("click"), this, &ForecastDaily::getMeteoBtn);
    updateBtn->setAccessible(
        {.role = QAccessible::Button, .name = LangText::named("UpdateTheData", "Update the data")});
    plemy_logo_icon->on(QStringLiteral("click"), this, &ForecastDaily::logoTap);
    // The logo closes the page: for the keyboard and the screen reader, it is the way back.
    plemy_logo_icon->setAccessible(
        {.role = QAccessible::Button, .name = LangText::named("Back", "Back")});
    plemy_logo_label->on(QStringLiteral("click"), this, &ForecastDaily::logoTap);

    loaderXML.onReply = [this](const QByteArray& body) { onComplete(body); };
    // A failed forecast leaves the page as it is; a refresh that was tapped goes on turning.
    loaderXML.onFailure = [] {};
    loaderURUTLD.onOffset = [this](double offset) { onCompleteURUTLD(offset); };
    // Without the time zone the days cannot be cut right: nothing is placed.
    loaderURUTLD.onFailure = [] {};
    timerDelay.onTimeout = [this] { forAsync(); };
}

ForecastDaily::~ForecastDaily() = default;

void ForecastDaily::drawArtAhead(platform::ArtAhead& ahead) const {
    // Each of these takes a small phone several milliseconds to draw at its screen's pixels;
    // all at once, on the page's first slide, they would hold it up by several frames.
    const QString art = QStringLiteral("forecastPage");
    const double sheet = platform::Picture::deviceScaleIn(*this);
    const double row = platform::Picture::deviceScaleIn(*days);
    ahead.add(art, QStringLiteral("backdrop"), sheet);
    ahead.add(art, QStringLiteral("panel"), sheet);
    ahead.add(art, QStringLiteral("stripe"), row);
    ahead.add(art, QStringLiteral("stripeEnd"), row);
}

void ForecastDaily::placeEdges() {
    const double margin = deltaH;
    plemy_logo_icon->Clip::setPos(logoX, logoY - margin);
    plemy_logo_label->Clip::setPos(logoX, logoY - margin);
    updateBtn->Clip::setPos(btnX, btnY - margin);
    city->Clip::setPos(cityX, cityY - margin);
    bg_forecast_daily->Clip::setPos(0, stripY - margin);
    days->Clip::setPos(days->x(), -margin);
    if (Clip* panel = child(QStringLiteral("panel")))
        panel->Clip::setPos(0, -margin);
    fitSheet();
}

double ForecastDaily::contentBottom() const {
    double bottom = faceTop;
    const double left = widthPage * currPage;
    auto reach = [&](const Clip* c) {
        if (c && c->visible() && c->x() >= left && c->x() < left + widthPage)
            bottom = std::max(bottom, c->y() + HourlyFC::rowPitch);
    };
    for (const HourlyFC* row : hourlyFcS)
        reach(row);
    for (const CloseElement* end : closeElementS)
        reach(end);
    return days->y() + bottom + faceEdge;
}

void ForecastDaily::fitSheet() {
    auto* panel = static_cast<Sheet*>(child(QStringLiteral("panel")));
    auto* backdrop = static_cast<Sheet*>(child(QStringLiteral("backdrop")));
    if (!panel || !backdrop)
        return; // still being made
    // At rest the sheet reaches the screen's bottom, margin included. On its way in, the part
    // of it in sight is the part of the current day's rows in sight, stretched so that both
    // reach the screen's bottom together: the empty face under the rows only ever follows
    // them in, and is rolled up before them on the way out.
    const double top = -deltaH, atRest = canvasHeight + deltaH;
    const double content = std::min(contentBottom(), atRest);
    const double travel = y() - inPos();
    const double inSight = travel + content - top;
    const double bottom =
        inSight > 0 ? top + inSight * (atRest - top) / (content - top) - travel : content;
    panel->setBottom(bottom - panel->y());
    backdrop->setBottom(bottom - backdrop->y());
}

QVariant ForecastDaily::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemPositionHasChanged)
        fitSheet();
    return platform::Page::itemChange(change, value);
}

// Loading.

QUrl ForecastDaily::forecastUrl(const QString& c) const {
    // A key is picked for each request, so a refresh of the same city may go out with another key.
    const QString key = ApiKeys::pick(Model::instance().owmKeys);
    // The city and the key are one query value each: "&", "#", "+" and "=" inside them must
    // not split the query.
    return QUrl(owmBase_ + QStringLiteral("/data/2.5/forecast?q=") +
                    QString::fromLatin1(QUrl::toPercentEncoding(c)) +
                    QStringLiteral("&mode=xml&units=metric&APPID=") +
                    QString::fromLatin1(QUrl::toPercentEncoding(key)),
                QUrl::StrictMode);
}

void ForecastDaily::buildDays() {
    if (hourlyFcS[0])
        return;
    for (int i = 0; i < numHeaders; ++i)
        daysDateS[i] = new DaysDate(days, QStringLiteral("daysDate%1").arg(i));
    for (int i = 0; i < numRows; ++i)
        hourlyFcS[i] = new HourlyFC(days, QStringLiteral("hourlyFC%1").arg(i));
    for (int i = 0; i < numEnds; ++i)
        closeElementS[i] = new CloseElement(days, QStringLiteral("closeElement%1").arg(i));
}

void ForecastDaily::hideAll() {
    if (!hourlyFcS[0])
        return; // nothing placed yet
    for (HourlyFC* r : hourlyFcS)
        r->hideThis();
    for (DaysDate* d : daysDateS)
        d->hideThis();
    for (CloseElement* e : closeElementS)
        e->hideThis();
}

// Starts a load from a blank first page. The old days are hidden at once, before the reply is
// known, so they cannot stand under the new city's title. The city is remembered for the refresh
// button.
void ForecastDaily::getMeteo(const QString& c) {
    hideAll();
    locationLocal = c;
    currPage = 0;
    days->stopTween(Prop::X);
    days->setX(0);
    // A new load abandons the placement and the time-zone question of the previous one.
    timerDelay.stop();
    loaderURUTLD.cancel();
    slots_.clear();
    loaderXML.get(forecastUrl(c));
}

// "Rome, IT" gives "Rome"; a name without a comma comes back whole.
QString ForecastDaily::trimCountry(const QString& name) {
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    return comma < 0 ? name : name.left(comma);
}

void ForecastDaily::onComplete(const QByteArray& body) {
    // Any reply ends the turning of the refresh button, even one that turns out to be unreadable
    // just below.
    updateBtn->stop();
    updateBtn->gotoAndStop(1);
    std::optional<Forecast> forecast = readForecast(body);
    if (!forecast)
        return;
    // The service's words are shown as text, never read as markup.
    city->setHtmlText(QStringLiteral("<b>") +
                      trimCountry(forecast->name).trimmed().toHtmlEscaped() +
                      QStringLiteral("</b><font size='18'>, ") +
                      Model::instance().getCountryCode(forecast->country).toHtmlEscaped() +
                      QStringLiteral("</font>"));
    layOutWhenSeen(); // a closed page measures its title as it opens

    // Stored before the question is asked, because its answer leads to renderingData, which reads
    // slots_. Until then nothing is placed, as the local day of a slot is not yet known.
    slots_ = std::move(forecast->times);
    loaderURUTLD.ask(forecast->latitude, forecast->longitude);
}

namespace {

// Where the reader stands: the elements open from the root down, each with the names of the
// children it has shown so far, since only the first child of a name counts.
class Path {
public:
    // The parent is asked before the new step is pushed, since the push changes which step is
    // last. A repeated sibling is pushed too, marked as not first, so within() rejects it together
    // with everything inside it, while close() still finds one step for each open element.
    void open(QStringView name) {
        const bool first = path_.empty() || path_.back().firstChild(name);
        path_.push_back({name.toString(), first, {}});
    }
    // Needs a matching open(): popping an empty path is undefined.
    void close() { path_.pop_back(); }
    qsizetype depth() const { return path_.size(); }
    // Whether the open elements begin with `names`, each the first of its name.
    bool within(std::initializer_list<const char*> names) const {
        if (path_.size() < names.size())
            return false;
        auto step = path_.begin();
        for (const char* name : names) {
            if (!step->first || step->name != QLatin1String(name))
                return false;
            ++step;
        }
        return true;
    }
    bool at(std::initializer_list<const char*> names) const {
        return qsizetype(names.size()) == depth() && within(names);
    }
    bool firstOfItsName() const { return !path_.empty() && path_.back().first; }
    // The name of the open element at that depth (1 is the root).
    QStringView nameAt(qsizetype depth) const { return path_[depth - 1].name; }

private:
    struct Step {
        QString name;
        bool first;
        QStringList children;
        // Asking also records the name, so the answer is true only once per name and parent;
        // open() must call it exactly once for each element.
        bool firstChild(QStringView child) {
            if (children.contains(child))
                return false;
            children.append(child.toString());
            return true;
        }
    };
    std::vector<Step> path_;
};

} // namespace

// Gives nothing when the XML cannot be read within the limits or holds no name element in the
// place expected. Other values may be missing: they stay empty, NAN or 0, and the placing of the
// slots deals with them.
std::optional<ForecastDaily::Forecast> ForecastDaily::readForecast(const QByteArray& body) {
    // One pass over the reply, keeping only the values shown: the reply's tree takes many
    // times their size, and would be kept until the next load.
    Forecast out;
    Path path;
    // Set by the element, not by its text: an empty name element still makes a valid forecast.
    bool named = false;
    // Within a slot: a time directly in the first forecast, which is the last of out.times.
    const auto inSlot = [&] {
        // The time element itself is not required to be the first of its name, because the
        // forecast repeats it, once per slot; at() or a third name in within() would accept only
        // the first slot.
        return path.depth() >= 3 && path.within({"weatherdata", "forecast"}) &&
               path.nameAt(3) == QLatin1String("time");
    };
    const auto text = [&](const QXmlStreamReader& xml) {
        // As the tree reads it: whitespace between elements is no text.
        if (xml.isWhitespace() && !xml.isCDATA())
            return;
        // Text is appended, not assigned, since the reader may deliver it in several pieces.
        // within() rather than at() also takes in text of elements nested inside the name.
        if (path.within({"weatherdata", "location", "name"}))
            out.name += xml.text();
        else if (path.within({"weatherdata", "location", "country"}))
            out.country += xml.text();
    };
    const auto start = [&](const QXmlStreamReader& xml) {
        const QXmlStreamAttributes attributes = xml.attributes();
        const auto attribute = [&](const char* name) {
            return attributes.value(QLatin1String(name)).toString();
        };
        // Opened before the tests below, so that they see the new element as the last step of the
        // path.
        path.open(xml.qualifiedName());
        if (path.at({"weatherdata", "location", "name"})) {
            named = true;
        } else if (path.at({"weatherdata", "location", "location"})) {
            out.latitude = attribute("latitude");
            out.longitude = attribute("longitude");
        } else if (path.depth() == 3 && inSlot()) {
            // The slot is appended at its opening tag, with only its times; its children come
            // later in the stream and fill it in through out.times.back().
            Slot s;
            s.from = getDateByString(attribute("from"));
            s.to = getDateByString(attribute("to"));
            out.times.append(s);
        }
        // Only direct children of a time element carry slot values, and of several with one name
        // the first counts. The time element itself, at depth 3, leaves here.
        if (path.depth() != 4 || !inSlot() || !path.firstOfItsName())
            return;
        Slot& s = out.times.back();
        const QStringView name = xml.qualifiedName();
        if (name == QLatin1String("symbol")) {
            s.code = attribute("number").trimmed();
            s.name = attribute("name");
        } else if (name == QLatin1String("temperature")) {
            // A missing temperature or speed becomes NAN and not 0, which would pass for a real
            // reading; a missing direction does become 0.
            s.temperature = numberOr(attribute("value"), NAN);
        } else if (name == QLatin1String("humidity")) {
            s.humidity = attribute("value").trimmed();
        } else if (name == QLatin1String("windDirection")) {
            s.direction = numberOr(attribute("deg"), 0);
        } else if (name == QLatin1String("windSpeed")) {
            s.speed = numberOr(attribute("mps"), NAN);
        }
    };
    const auto each = [&](const QXmlStreamReader& xml) {
        switch (xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            start(xml);
            break;
        case QXmlStreamReader::EndElement:
            path.close();
            break;
        case QXmlStreamReader::Characters:
            text(xml);
            break;
        default:
            break;
        }
    };
    // Whatever was collected before an error is dropped with out, so no half-read forecast reaches
    // the page.
    if (!platform::BoundedXml::read(body, ServiceMeteo::replyLimits, each) || !named)
        return std::nullopt;
    out.country = out.country.trimmed();
    return out;
}

// Rounds the offset down to a multiple of three hours. 5.5 gives 3; -3.5 gives -6, as floor goes
// down for negative offsets too, where a plain cast would give -3.
int ForecastDaily::displayShift(double offsetHours) {
    return int(std::floor(offsetHours / 3.0)) * 3;
}

void ForecastDaily::onCompleteURUTLD(double offset) {
    // Both forms are needed: the rounded shift moves the times shown, while the exact offset
    // decides which local day the first slot falls on.
    renderingData(displayShift(offset), offset);
}

// Reads stamps such as 2014-03-05T09:00:00; whatever follows the seconds is ignored. Text of
// another form, or digits that make no real date, such as month 13, gives an invalid value.
QDateTime ForecastDaily::getDateByString(const QString& stamp) {
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}))"));
    const auto m = form.match(stamp.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime hms(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // A plain calendar date and time: no zone and no daylight-saving rule takes part.
    return QDateTime(date, hms, Qt::UTC);
}

void ForecastDaily::renderingData(int shift, double offset) {
    buildDays();
    timerDelay.stop();
    shift_ = shift;
    next_ = 0;
    column_ = row_ = header_ = end_ = 0;
    lastDay_ = -1;
    if (slots_.isEmpty())
        return;
    const QDateTime first = slots_.front().from;
    if (first.isValid()) {
        const int d = weekdayOf(first.addSecs(std::llround(offset * 3600)).date());
        // The part-day before the strip's first day lies left of page 0, out of reach.
        if (Model::instance().dayFirstForecast == (d + 1) % 7)
            column_ = -1;
    }
    forAsync();
}

// Places up to batchSize slots, then leaves the rest to the timer, so that a long forecast does
// not hold up the screen in one go. next_ remembers where to resume. Slots beyond numRows have no
// row object and are left out.
void ForecastDaily::forAsync() {
    const int end = std::min<int>(numRows, int(slots_.size()));
    for (int k = 0; k < batchSize && next_ < end; ++k, ++next_)
        placeSlot(next_);
    if (next_ < end)
        timerDelay.start();
}

// Puts slot i into row object i at the cursor, first closing the previous column if the day has
// changed. With a shift of 3, slots from 18:00 and 21:00 on the 5th become 21:00 on the 5th and
// 00:00 on the 6th: the first takes column 0, row 0; the second puts an end piece at column 0, row
// 1, and opens column 1 with a new header.
void ForecastDaily::placeSlot(int i) {
    const Slot& slot = slots_.at(i);
    // A slot without readable times cannot be given a day: it stays hidden.
    if (!slot.dated())
        return;
    const QDateTime f = slot.from.addSecs(qint64(shift_) * 3600);
    const QDateTime e = slot.to.addSecs(qint64(shift_) * 3600);
    const QString& code = slot.code;
    const QString& name = slot.name;
    const double temperature = slot.temperature;
    const QString& humidity = slot.humidity;
    const double direction = slot.direction;
    const double speed = slot.speed;

    // The first slot also stands for the current weather. The fields are set before the event, so
    // its listeners read the new values; a missing temperature is passed on as empty text.
    if (i == 0) {
        my_td_cond = code;
        my_temp_c = std::isfinite(temperature)
                        ? HourlyFC::shortest(HourlyFC::roundHalfUp(temperature))
                        : QString();
        my_humidity = humidity;
        my_condition_label = name;
        dispatch(QStringLiteral("renderingDataCameraEvent"));
    }
    // -1 means that no slot has been placed yet, so there is no column to close. Comparing the day
    // of the month is enough, because slots follow each other in time.
    if (lastDay_ != -1 && f.date().day() != lastDay_) {
        if (end_ < numEnds)
            closeElementS[end_]->setPos(column_, row_);
        // Counted even when no end piece is left, as header_ is below: the bounds tests then skip
        // the surplus, and the column still moves on.
        ++end_;
        row_ = 0;
        ++column_;
    }
    if (row_ == 0) {
        // The font tag opened at the end of the second argument is closed at the start of the
        // fourth, so the month between them takes size 16. The two must be changed together.
        if (header_ < numHeaders)
            daysDateS[header_]->setDataDD(
                weekdayKeys[weekdayOf(f.date())],
                QStringLiteral("<font size='27'>%1</font> <font size='16'>").arg(f.date().day()),
                monthKeys[f.date().month() - 1],
                QStringLiteral("</font> %1").arg(f.date().year(), 4, 10, QLatin1Char('0')),
                column_);
        ++header_;
    }
    const QDomElement node = LangText::currentNode();
    HourlyFC* row = hourlyFcS[i];
    row->setDataFC(f, e, code, name, LangText::getLabelTranslate(node, name), direction, speed,
                   temperature, humidity, column_, row_);
    row->setLang(node);
    ++row_;
    // The shifted day is kept, not the one in the reply, because the next slot is compared after
    // its own shift.
    lastDay_ = f.date().day();
}

// Screen.

void ForecastDaily::entra(int page) {
    if (page != -1) {
        currPage = std::clamp(page, 0, lastPage);
        days->stopTween(Prop::X);
        days->setX(-widthPage * currPage);
    }
    // Rows still waiting for their turn are placed now: the sheet slides in filled.
    placeRest();
    settle();
    settleDay(currPage);
    fitSheet();
    platform::Page::entra();
}

void ForecastDaily::placeRest() {
    if (!timerDelay.running())
        return;
    timerDelay.stop();
    const int end = std::min<int>(numRows, int(slots_.size()));
    while (next_ < end)
        placeSlot(next_++);
}

void ForecastDaily::settleDay(int page) {
    const double left = widthPage * page;
    // The range includes its left edge and not its right one, so a clip standing exactly on a
    // boundary belongs to one page only.
    for (Clip* c : days->children())
        if (c->x() >= left && c->x() < left + widthPage)
            c->settle();
}

void ForecastDaily::tweenPage() {
    // The target day is settled first, so that it is ready when it slides into view. Page 2 is
    // reached by moving the days to -2 * widthPage.
    settleDay(currPage);
    days->tween(Prop::X, -widthPage * currPage, 0.5, platform::Ease::Strong);
}

void ForecastDaily::nextPageFnct(Event&) {
    if (currPage >= lastPage)
        return;
    ++currPage;
    tweenPage();
}

void ForecastDaily::prevPageFnct(Event&) {
    if (currPage <= 0)
        return;
    --currPage;
    tweenPage();
}

void ForecastDaily::closePageFnct(Event&) {
    esci();
}

void ForecastDaily::logoTap(Event&) {
    esci();
}

void ForecastDaily::getMeteoBtn(Event&) {
    // Frame 2 starts the turning; onComplete stops it and returns to frame 1.
    updateBtn->gotoAndPlay(2);
    // Before any load the page has no city of its own: the home screen's is the one meant.
    getMeteo(locationLocal.isEmpty() ? Model::instance().miaLocalita : locationLocal);
}

void ForecastDaily::leaving() {
    dispatch(QStringLiteral("controlChangeMeteoServiceEvent"));
}

// Language and units.

void ForecastDaily::setLang(const QDomElement& node) {
    const QString lang = Model::instance().currLang;
    if (lang == localLang)
        return;
    timeLbl->setText(labelOr(node, QStringLiteral("time"), QStringLiteral("time")));
    weatherCondLbl->setText(
        labelOr(node, QStringLiteral("weatherCondition"), QStringLiteral("weather condition")));
    windLbl->setText(labelOr(node, QStringLiteral("wind"), QStringLiteral("wind")));
    layOutWhenSeen();
    if (hourlyFcS[0]) {
        for (HourlyFC* r : hourlyFcS)
            r->setLang(node);
        for (DaysDate* d : daysDateS)
            d->setLang();
    }
    localLang = lang;
}

// Each text is fitted to the width of its own column, so it must run again whenever the title or
// the labels change; onComplete and setLang ask for that through layOutWhenSeen.
void ForecastDaily::layOut() {
    TextFit::fit(city, cityW, 30);
    TextFit::fit(timeLbl, timeLblW, 32);
    TextFit::fit(weatherCondLbl, condLblW, 32);
    TextFit::fit(windLbl, windLblW, 32);
}

void ForecastDaily::updateUnits() {
    if (!hourlyFcS[0])
        return;
    for (HourlyFC* r : hourlyFcS)
        r->updateUnits();
}
