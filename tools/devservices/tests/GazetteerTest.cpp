/*
 * Checks the city table and the name folding behind its lookups. Searches by name and by position
 * run against the shared built-in table, while the test of malformed input builds small tables of
 * its own from text. The last test calls the folding function alone, including on bytes that are
 * not valid UTF-8.
 */
#include "Gazetteer.h"
#include "NameKey.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

const Gazetteer& gazetteer() {
    return Gazetteer::builtIn();
}

TEST(Gazetteer, FindsCitiesByEveryAcceptedFormOfTheirName) {
    struct Case {
        const char* query;
        const char* name;
        const char* countryCode;
    };
    // The rows vary case, spacing, accents, script and local names. What follows the comma may be
    // a country's name, its code or a region, and it picks between cities that share a name: AR
    // leads to the Córdoba in Argentina, not the one in Spain. An empty part after the comma, as
    // in the last row, counts as no qualifier.
    const Case cases[] = {
        {"Milan", "Milan", "IT"},
        {"MILAN", "Milan", "IT"},
        {"  milan  ", "Milan", "IT"},
        {"Milan, Italy", "Milan", "IT"},
        {"Milan,IT", "Milan", "IT"},
        {"milano, italia", "Milan", "IT"},
        {"Zürich", "Zürich", "CH"},
        {"ZÜRICH", "Zürich", "CH"},
        {"Zurich", "Zürich", "CH"},
        {"Zu\xcc\x88rich", "Zürich", "CH"}, // u followed by a combining diaeresis
        {"Москва", "Moscow", "RU"},
        {"МОСКВА", "Moscow", "RU"},
        {"Moscow, Россия", "Moscow", "RU"},
        {"Sao Paulo", "São Paulo", "BR"},
        {"São Paulo, Brazil", "São Paulo", "BR"},
        {"Αθήνα", "Athens", "GR"},
        {"ΑΘΗΝΑ", "Athens", "GR"},
        {"東京", "Tokyo", "JP"},
        {"St Johns", "St. John's", "CA"},
        {"Nuku'alofa", "Nukuʻalofa", "TO"},
        {"London, UK", "London", "GB"},
        {"New York, NY, USA", "New York", "US"},
        {"Los Angeles, California", "Los Angeles", "US"},
        {"Córdoba", "Córdoba", "ES"}, // the first listed wins a bare name
        {"Cordoba, Argentina", "Córdoba", "AR"},
        {"Cordoba, AR", "Córdoba", "AR"},
        {"Milan, ", "Milan", "IT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const City* city = gazetteer().find(c.query);
        // The lines below dereference city, so the first query that finds nothing has to end the
        // test here.
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(city->name, c.name);
        EXPECT_EQ(city->countryCode, c.countryCode);
    }
}

TEST(Gazetteer, FindsNothingForUnknownOrUnusableQueries) {
    const std::string tooLong(500, 'a');
    // A qualifier that does not fit rejects the match, as with Milan in France, and a space inside
    // a word is not folded away. The byte ff never occurs in UTF-8, and c3 needs a continuation
    // byte, which 28 is not. The last entry points into tooLong, which therefore has to outlive
    // the array.
    const char* const queries[] = {
        "Atlantis",      "",       "   ",       ",",        ", Italy",
        "Milan, France", "Mil an", "Milan\xff", "\xc3\x28", tooLong.c_str()};
    for (const char* query : queries)
        EXPECT_EQ(gazetteer().find(query), nullptr) << query;
}

TEST(Gazetteer, CoversEveryContinentAndTheAwkwardOffsets) {
    std::set<std::string> continents;
    std::set<int> offsets;
    for (const City& city : gazetteer().cities()) {
        continents.insert(city.continent);
        offsets.insert(city.standardOffsetMinutes);
    }
    EXPECT_GE(gazetteer().cities().size(), 40u);
    EXPECT_EQ(continents, (std::set<std::string>{"Africa", "Antarctica", "Asia", "Europe",
                                                 "North America", "Oceania", "South America"}));
    // Minutes from UTC: -600 is -10:00, 780 is +13:00, 345 is +05:45 and -210 is -03:30. Offsets
    // that are not whole hours would be lost by code that counts in hours.
    for (int offset : {-600, 780, 330, 345, 570, -210})
        EXPECT_TRUE(offsets.count(offset)) << offset;
}

TEST(Gazetteer, NearestCityByPosition) {
    const Gazetteer::Nearest milan = gazetteer().nearest(45.47, 9.2);
    ASSERT_NE(milan.city, nullptr);
    EXPECT_EQ(milan.city->name, "Milan");
    EXPECT_LT(milan.kilometres, 2);
    // Across the date line: Apia lies east of 180°, Nukuʻalofa west of it.
    EXPECT_EQ(gazetteer().nearest(-13.9, -171.8).city->name, "Apia");
    // A point in mid-ocean still gets a distance back, so a caller that wants a city close by has
    // to look at kilometres itself.
    const Gazetteer::Nearest ocean = gazetteer().nearest(-40, -120);
    EXPECT_GT(ocean.kilometres, 1000);
}

TEST(Gazetteer, RejectsMalformedTablesNamingTheLine) {
    const char* countries = "IT | Italy | -\n";
    const char* zones = "Europe/Rome | +01:00 | EU | CET | CEST\n";
    const char* city = "[Europe]\nMilan | - | IT | Lombardy | 45.46 | 9.19 | 120 | Europe/Rome\n";
    const char* climate = "Milan, IT | 3 | 24 | 9 | 0.2 | 0.2 | 72 | 2\n";
    // The sound set has to load first; otherwise the rejections below could come from the shared
    // tables and not from the changed one.
    EXPECT_NO_THROW(Gazetteer(countries, zones, city, climate));

    struct Case {
        const char* countries;
        const char* zones;
        const char* cities;
        const char* climates;
        const char* fault;
    };
    // Each row replaces one table of the sound set. Among the faults are a latitude of 95, an
    // offset written +1 instead of +01:00, a daylight name in a zone whose rule is a dash, and a
    // city with no continent heading above it.
    const Case cases[] = {
        {countries, zones, "[Europe]\nMilan | - | FR | L | 45 | 9 | 1 | Europe/Rome\n", climate,
         "unknown country"},
        {countries, zones, "[Europe]\nMilan | - | IT | L | 95 | 9 | 1 | Europe/Rome\n", climate,
         "out of range"},
        {countries, zones, "[Europe]\nMilan | - | IT | L | 45 | 9 | 1 | Europe/Paris\n", climate,
         "unknown zone"},
        {countries, "Europe/Rome | +1 | EU | CET | CEST\n", city, climate, "bad offset"},
        {countries, "Europe/Rome | +01:00 | XX | CET | CEST\n", city, climate, "unknown"},
        {countries, "Europe/Rome | +01:00 | - | CET | CEST\n", city, climate, "daylight name"},
        {countries, zones, city, "", "no climate"},
        {countries, zones, city, "Milan, IT | 3 | 24 | 9 | 2 | 0.2 | 72 | 2\n", "out of range"},
        {countries, zones, "Milan | - | IT | L | 45 | 9 | 1 | Europe/Rome\n", climate, "continent"},
    };
    for (const Case& c : cases) {
        try {
            Gazetteer(c.countries, c.zones, c.cities, c.climates);
            // Reached only when the constructor returns normally, since a rejected table jumps to
            // the handler.
            ADD_FAILURE() << "accepted a table with: " << c.fault;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("line"), std::string::npos);
        }
    }
}

// A key is made for comparing, not for display: runs of spaces shrink to one, punctuation drops
// out and one letter may become two, as ß does. Invalid UTF-8 yields nullopt and no partial key,
// so broken input cannot match a city by its readable part.
TEST(NameKey, FoldsCaseAccentsAndPunctuation) {
    EXPECT_EQ(nameKey("  St.  John's  "), "st johns");
    EXPECT_EQ(nameKey("Kraków"), "krakow");
    EXPECT_EQ(nameKey("İSTANBUL"), "istanbul");
    EXPECT_EQ(nameKey("Straße"), "strasse");
    EXPECT_EQ(nameKey("Ёлки"), nameKey("елки"));
    EXPECT_EQ(nameKey("a\xe2\x82"), std::nullopt);    // cut short
    EXPECT_EQ(nameKey("\xc0\xaf"), std::nullopt);     // overlong
    EXPECT_EQ(nameKey("\xed\xa0\x80"), std::nullopt); // a surrogate
}

} // namespace
