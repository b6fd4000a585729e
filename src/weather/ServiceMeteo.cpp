/*
 * Describes two weather services as sets of small functions that read values out of an XML reply.
 * Both factories fill the same function fields, so a caller can pick a service once and then read
 * either reply in the same way. The readers keep no state between calls: each walks down from the
 * root element by name, and a missing element comes out as empty text, or as 0 for the weekday.
 * Each urlPart1 ends in an open "q=", so what follows it must begin with the place asked for.
 */
#include "weather/ServiceMeteo.h"

#include <QDate>

#include <cmath>

namespace {

// Child elements by name, in document order; a missing one is a null element.
QDomElement childAt(const QDomNode& parent, const QString& name, int index = 0) {
    // The index counts only children of the given name, from 0. A null parent has no children and
    // gives a null element again, which lets the readers chain calls without checking each level.
    int i = 0;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull();
         e = e.nextSiblingElement(name))
        if (i++ == index)
            return e;
    return {};
}

QString textOf(const QDomElement& e) {
    return e.isNull() ? QString() : e.text().trimmed();
}

QDomElement root(const ServiceMeteo::Reply& r) {
    return r.documentElement();
}

// The i-th `time` of the first `forecast` of an Open Weather Map reply.
QDomElement owmTime(const ServiceMeteo::Reply& r, int i) {
    return childAt(childAt(root(r), "forecast"), "time", i);
}

} // namespace

QString ServiceMeteo::roundedText(const QString& number) {
    bool ok = false;
    const double v = number.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return {};
    // "21.5" gives 22 and "-2.5" gives -2.
    const double r = std::floor(v + 0.5);
    return QString::number(r == 0 ? 0.0 : r, 'f', 0);
}

int ServiceMeteo::getDayBySubstr(const QString& date) {
    const QStringList parts = date.trimmed().split('-');
    if (parts.size() < 3)
        return 0;
    // Two characters of the last part are enough for the day and cut off a time that follows, as
    // in "05T12:00".
    const QDate d(parts[0].toInt(), parts[1].toInt(), parts[2].left(2).toInt());
    // Qt counts Monday as 1 to Sunday as 7; the remainder moves Sunday to 0 and leaves the other
    // days alone. An impossible date also gives 0, the same value as a Sunday.
    return d.isValid() ? d.dayOfWeek() % 7 : 0;
}

QString ServiceMeteo::capitalizeCase(const QString& text) {
    if (text.isEmpty())
        return text;
    // The rest is lowered as well, so "HEAVY RAIN" becomes "Heavy rain".
    return text.left(1).toUpper() + text.mid(1).toLower();
}

ServiceMeteo ServiceMeteo::worldWeatherOnline(const QString& apiBase) {
    ServiceMeteo s;
    s.smName = QStringLiteral("World Weather Online");
    s.codeName = QStringLiteral("serviceMeteo0");
    s.replyRoot = QStringLiteral("data");
    s.urlPart1 = apiBase + QStringLiteral("/free/v1/weather.ashx?q=");
    // Set even though it yields no position: calling an empty std::function would throw.
    s.utcTime = [](const Reply&) { return std::optional<Position>(); };
    auto current = [](const Reply& r, const char* name) {
        return textOf(childAt(childAt(root(r), "current_condition"), name));
    };
    // The helper is captured by value because the reader outlives this factory call; a reference
    // would dangle.
    s.my_td_cond = [current](const Reply& r) { return current(r, "weatherCode"); };
    s.my_temp_c = [current](const Reply& r) { return current(r, "temp_C"); };
    s.my_clear_humidity = [current](const Reply& r) { return current(r, "humidity"); };
    s.weatherDesc = [current](const Reply& r) { return current(r, "weatherDesc"); };
    // Day i is the i-th "weather" element, 0 being the first; past the last one the text is empty.
    auto day = [](const Reply& r, int i, const char* name) {
        return textOf(childAt(childAt(root(r), "weather", i), name));
    };
    s.my_cond = [day](const Reply& r, int i) { return day(r, i, "weatherCode"); };
    s.temp_min_c = [day](const Reply& r, int i) { return day(r, i, "tempMinC"); };
    s.temp_max_c = [day](const Reply& r, int i) { return day(r, i, "tempMaxC"); };
    s.firstDayForecast = [day](const Reply& r) { return getDayBySubstr(day(r, 0, "date")); };
    s.my_country = [](const Reply& r) {
        return textOf(childAt(childAt(root(r), "nearest_area"), "country"));
    };
    return s;
}

ServiceMeteo ServiceMeteo::openWeatherMap(const QString& apiBase) {
    ServiceMeteo s;
    s.smName = QStringLiteral("Open Weather Map");
    s.codeName = QStringLiteral("serviceMeteo1");
    s.replyRoot = QStringLiteral("weatherdata");
    s.urlPart1 = apiBase + QStringLiteral("/data/2.5/forecast/daily?q=");
    s.utcTime = [](const Reply& r) -> std::optional<Position> {
        // The coordinates are attributes of a "location" nested inside another "location". When
        // only the attributes are missing, a Position with empty texts is returned, not nullopt.
        const QDomElement loc = childAt(childAt(root(r), "location"), "location");
        if (loc.isNull())
            return std::nullopt;
        return Position{loc.attribute("latitude"), loc.attribute("longitude")};
    };
    auto attr = [](const QDomElement& time, const char* child, const char* name) {
        const QDomElement e = childAt(time, child);
        return e.isNull() ? QString() : e.attribute(name);
    };
    // The current values come from the first "time" entry, the same one that my_cond reads for day
    // 0.
    s.my_td_cond = [attr](const Reply& r) { return attr(owmTime(r, 0), "symbol", "number"); };
    s.my_temp_c = [attr](const Reply& r) {
        return roundedText(attr(owmTime(r, 0), "temperature", "day"));
    };
    s.my_clear_humidity = [attr](const Reply& r) {
        return attr(owmTime(r, 0), "humidity", "value");
    };
    s.weatherDesc = [attr](const Reply& r) {
        return capitalizeCase(attr(owmTime(r, 0), "symbol", "name"));
    };
    s.my_cond = [attr](const Reply& r, int i) { return attr(owmTime(r, i), "symbol", "number"); };
    s.temp_min_c = [attr](const Reply& r, int i) {
        return roundedText(attr(owmTime(r, i), "temperature", "min"));
    };
    s.temp_max_c = [attr](const Reply& r, int i) {
        return roundedText(attr(owmTime(r, i), "temperature", "max"));
    };
    s.firstDayForecast = [](const Reply& r) {
        // The date is an attribute of the "time" element itself, not of a child as the other
        // values are.
        return getDayBySubstr(owmTime(r, 0).attribute("day"));
    };
    s.my_country = [](const Reply& r) {
        return textOf(childAt(childAt(root(r), "location"), "country"));
    };
    return s;
}
