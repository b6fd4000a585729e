#include "ReadingValidator.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using maker::FormFields;
using maker::ReadingValidator;

namespace {

FormFields validFields() {
    FormFields fields;
    for (auto& [name, value] : maker::test::writeFields("uid1400000000000.123456789"))
        fields[name] = value;
    return fields;
}

struct Case {
    const char* field;
    std::string value;
    bool accepted;
};

} // namespace

TEST(ReadingValidator, KeepsEveryFieldOfAValidWrite) {
    const auto result = ReadingValidator::validate(validFields());
    ASSERT_TRUE(result.reading) << result.error;
    EXPECT_EQ(result.reading->conditions, "113");
    EXPECT_EQ(result.reading->location, "Milan, Italy");
    EXPECT_EQ(result.reading->temperature, "21");
    EXPECT_EQ(result.reading->humidity, "40");
    EXPECT_EQ(result.reading->uuid, "uid1400000000000.123456789");
}

TEST(ReadingValidator, ChecksEachFieldAtItsEdges) {
    const std::string cyrillic100 = [] {
        std::string s;
        for (int i = 0; i < 100; ++i)
            s += "ж";
        return s;
    }();
    const std::vector<Case> cases = {
        {"metodo", "read", false},
        {"meteo_conditions", "395", true},
        {"meteo_conditions", "1234", true},
        {"meteo_conditions", "12345", false},
        {"meteo_conditions", "", false},
        {"meteo_conditions", "11a", false},
        {"meteo_conditions", "-1", false},
        {"my_location", "Москва, Россия", true},
        {"my_location", "القاهرة، مصر", true},
        {"my_location", cyrillic100, true},
        {"my_location", cyrillic100 + "ж", false},
        {"my_location", std::string(100, 'a'), true},
        {"my_location", std::string(101, 'a'), false},
        {"my_location", "", false},
        {"my_location", "Mil\xE0n", false},
        {"my_location", "Milan\nItaly", false},
        {"my_location", std::string("Mi\0lan", 6), false},
        {"my_location", "O'Hare'); DROP TABLE readings; --", true},
        // C1 controls (U+0085, the next line; U+0080; U+009F), DEL, and text of spaces only.
        {"my_location",
         "a\xC2\x85"
         "b",
         false},
        {"my_location",
         "a\xC2\x80"
         "b",
         false},
        {"my_location",
         "a\xC2\x9F"
         "b",
         false},
        {"my_location",
         "a\x7F"
         "b",
         false},
        {"my_location", "a\tb", false},
        {"my_location", "   ", false},
        {"my_location", " ", false},
        {"my_location", "\xC2\xA0\xE3\x80\x80 ", false}, // U+00A0, U+3000, a space
        {"my_location", "\xE2\x80\x8B", false},          // U+200B alone
        {"my_location",
         "\xC2\xA0"
         "Milan",
         true}, // U+00A0 with text beside it
        {"my_location", " Milan ", true},
        {"my_location",
         "Caf\xC3\xA9 \xC2\xA1"
         "Bien!",
         true}, // U+00E9, U+00A1 are no C1
        {"temperature", "--", true},
        {"temperature", "-5", true},
        {"temperature", "21.5", true},
        {"temperature", "-100", true},
        {"temperature", "70", true},
        {"temperature", "70.01", false},
        {"temperature", "-100.5", false},
        {"temperature", "", false},
        {"temperature", "-", false},
        {"temperature", "+5", false},
        {"temperature", " 5", false},
        {"temperature", "1e1", false},
        {"temperature", "nan", false},
        {"temperature", "21.", false},
        {"temperature", "---", false},
        {"humidity", "0", true},
        {"humidity", "100", true},
        {"humidity", "55.5", true},
        {"humidity", "100.5", false},
        {"humidity", "-1", false},
        {"humidity", "40%", false},
        {"humidity", "", false},
        {"uuid", "uid1400000000000.5", true},
        {"uuid", "uid1400000000000.", true},
        {"uuid", "1400000000000.5", false},
        {"uuid", "uid.5", false},
        {"uuid", "uid14000x0000000.5", false},
        {"uuid", "uid1400000000000", false},
        {"uuid", "uid1' OR '1'='1", false},
        {"uuid", "uid" + std::string(30, '1') + "." + std::string(10, '1'), false},
    };
    for (const Case& c : cases) {
        FormFields fields = validFields();
        fields[c.field] = c.value;
        const auto result = ReadingValidator::validate(fields);
        EXPECT_EQ(result.reading.has_value(), c.accepted)
            << c.field << " = " << testing::PrintToString(c.value) << ": " << result.error;
        if (!c.accepted) {
            EXPECT_NE(result.error.find(c.field), std::string::npos) << result.error;
            if (c.value.size() > 3) { // short values could match words of the message
                EXPECT_EQ(result.error.find(c.value), std::string::npos) << "quotes the value";
            }
        }
    }
}

TEST(ReadingValidator, RefusesAWriteWithAFieldMissing) {
    for (const char* name :
         {"metodo", "meteo_conditions", "my_location", "temperature", "humidity", "uuid"}) {
        FormFields fields = validFields();
        fields.erase(name);
        EXPECT_FALSE(ReadingValidator::validate(fields).reading) << name;
    }
}
