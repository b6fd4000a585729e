/*
 * Checks ServiceMeteo, which reads weather replies from two services, and the table that turns the
 * codes of one service into those of the other. Stored XML replies are loaded into a QDomDocument
 * and handed to a ServiceMeteo built by its factory for that service, so no request is made. The
 * same getters are run on both formats, then on a document that lacks the elements they look for.
 * The static text helpers and the code table are tested without a document.
 */
#include "weather/ServiceMeteo.h"
#include "weather/ConditionTranslation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

// A file that cannot be opened or parsed is reported as a failure, yet a document is still
// returned, so the checks that follow may fail as well.
QDomDocument fixture(const char* name, bool compact = false) {
    QFile f(QStringLiteral(BREVANT_SOURCE_DIR "/tests/weather/fixtures/%1").arg(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    QString text = QString::fromUtf8(f.readAll());
    // The same reply without the whitespace between elements.
    if (compact)
        text.replace(QRegularExpression(">\\s+<"), "><");
    QDomDocument d;
    EXPECT_TRUE(d.setContent(text)) << name;
    return d;
}

} // namespace

TEST(ServiceMeteo, OpenWeatherMapReadsPrettyAndCompactReplies) {
    const ServiceMeteo s = ServiceMeteo::openWeatherMap("http://owm.test");
    EXPECT_EQ(s.smName, "Open Weather Map");
    EXPECT_EQ(s.codeName, "serviceMeteo1");
    EXPECT_EQ(s.urlPart1, "http://owm.test/data/2.5/forecast/daily?q=");
    // Both layouts must give the same values, so a getter may not depend on the whitespace between
    // elements.
    for (bool compact : {false, true}) {
        const QDomDocument r = fixture("owm_daily.xml", compact);
        EXPECT_EQ(s.my_td_cond(r), "800");
        EXPECT_EQ(s.my_temp_c(r), "19"); // 18.5 rounds up
        EXPECT_EQ(s.my_clear_humidity(r), "40");
        EXPECT_EQ(s.weatherDesc(r), "Sky is clear");
        EXPECT_EQ(s.my_country(r), "IT");
        EXPECT_EQ(s.firstDayForecast(r), 0); // 2013-06-02 was a Sunday
        const auto where = s.utcTime(r);
        ASSERT_TRUE(where);
        EXPECT_EQ(where->lat, "45.4643");
        EXPECT_EQ(where->lon, "9.1895");
        const struct {
            int day;
            const char *code, *min, *max;
        } days[] = {{0, "800", "12", "22"},
                    {1, "500", "-2", "3"},
                    {2, "801", "13", "23"},
                    {3, "211", "15", "22"},
                    {4, "804", "12", "20"}};
        for (const auto& d : days) {
            EXPECT_EQ(s.my_cond(r, d.day), d.code) << d.day;
            EXPECT_EQ(s.temp_min_c(r, d.day), d.min) << d.day;
            EXPECT_EQ(s.temp_max_c(r, d.day), d.max) << d.day;
        }
        EXPECT_EQ(s.my_cond(r, 5), ""); // no sixth day
    }
}

TEST(ServiceMeteo, WorldWeatherOnlineReadsItsReply) {
    const ServiceMeteo s = ServiceMeteo::worldWeatherOnline("http://wwo.test");
    EXPECT_EQ(s.urlPart1, "http://wwo.test/free/v1/weather.ashx?q=");
    for (bool compact : {false, true}) {
        const QDomDocument r = fixture("wwo.xml", compact);
        // This reply gives no coordinates to look up a time zone with, so the optional stays
        // empty.
        EXPECT_FALSE(s.utcTime(r));
        EXPECT_EQ(s.my_td_cond(r), "116");
        EXPECT_EQ(s.my_temp_c(r), "21");
        EXPECT_EQ(s.my_clear_humidity(r), "40");
        EXPECT_EQ(s.weatherDesc(r), "Partly cloudy");
        EXPECT_EQ(s.my_country(r), "Italy");
        EXPECT_EQ(s.firstDayForecast(r), 0);
        EXPECT_EQ(s.my_cond(r, 3), "386");
        EXPECT_EQ(s.temp_min_c(r, 1), "-3");
        EXPECT_EQ(s.temp_max_c(r, 4), "23");
    }
}

// The document has a forecast day without content, so asking for day 0 on Open Weather Map meets a
// day whose temperature is absent. The result must be empty text, not "0", which would pass for a
// real reading.
TEST(ServiceMeteo, MissingElementsAndAttributesGiveEmptyText) {
    QDomDocument empty;
    empty.setContent(QByteArray("<weatherdata><forecast><time/></forecast></weatherdata>"));
    for (const ServiceMeteo& s :
         {ServiceMeteo::openWeatherMap(""), ServiceMeteo::worldWeatherOnline("")}) {
        EXPECT_EQ(s.my_td_cond(empty), "");
        EXPECT_EQ(s.my_temp_c(empty), "");
        EXPECT_EQ(s.my_clear_humidity(empty), "");
        EXPECT_EQ(s.weatherDesc(empty), "");
        EXPECT_EQ(s.temp_min_c(empty, 0), "");
        EXPECT_EQ(s.my_country(empty), "");
    }
    EXPECT_FALSE(ServiceMeteo::openWeatherMap("").utcTime(empty));
}

TEST(ServiceMeteo, Helpers) {
    // Halves go up towards the larger number, also below zero: -2.5 gives -2 and 18.5 gives 19. A
    // result of zero carries no minus sign, and text that is no number gives empty text.
    const struct {
        const char *in, *out;
    } rounding[] = {{"18.5", "19"}, {"-0.5", "0"}, {"-2.5", "-2"}, {"21.49", "21"},
                    {"", ""},       {"abc", ""},   {"7", "7"},     {"-0.4", "0"}};
    for (const auto& r : rounding)
        EXPECT_EQ(ServiceMeteo::roundedText(r.in), r.out) << r.in;
    EXPECT_EQ(ServiceMeteo::getDayBySubstr("2013-06-02"), 0);
    // Days count from Sunday as 0, so this Wednesday is 3.
    EXPECT_EQ(ServiceMeteo::getDayBySubstr("2026-12-23"), 3);
    EXPECT_EQ(ServiceMeteo::capitalizeCase("light rain"), "Light rain");
    // The letters after the first are lowered too.
    EXPECT_EQ(ServiceMeteo::capitalizeCase("SKY IS CLEAR"), "Sky is clear");
    EXPECT_EQ(ServiceMeteo::capitalizeCase(""), "");
}

// Some codes map to themselves, as 905 does, while 781 and empty text give empty text.
TEST(ConditionTranslation, TableOfOpenWeatherMapCodes) {
    EXPECT_EQ(ConditionTranslation::rowCount(), 48);
    const struct {
        const char *owm, *wwo;
    } rows[] = {{"800", "113"}, {"200", "386"}, {"905", "905"}, {"906", "284"},
                {"721", "143"}, {"602", "338"}, {"781", ""},    {"", ""}};
    for (const auto& r : rows)
        EXPECT_EQ(ConditionTranslation::traductor1to0(r.owm), r.wwo) << r.owm;
}
