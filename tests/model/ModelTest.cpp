/*
 * Checks the shared model as it stands apart from a stored preferences file: its single instance,
 * its default settings and built-in lists, its country lookup and its link to the vibration motor.
 * The model and the motor outlive a test, so a test that depends on a clean state first discards
 * the instance or clears the motor's history.
 */
#include "model/Model.h"
#include "platform/devices/Vibrator.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <stdexcept>

TEST(Model, OneInstanceAndDirectConstructionFails) {
    Model& a = Model::instance();
    EXPECT_EQ(&a, &Model::instance());
    try {
        Model direct;
        FAIL() << "constructed a second model";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Model is a Singleton!");
    }
}

TEST(Model, DefaultsAndBuiltInListsFromTheSettings) {
    Model::discardInstance();
    const Model& m = Model::instance();
    EXPECT_EQ(m.miaLocalita, "Milan, Italy");
    EXPECT_EQ(m.meteoService, "serviceMeteo1");
    EXPECT_EQ(m.meteoServices, QStringList({"serviceMeteo0", "serviceMeteo1"}));
    EXPECT_EQ(m.units, "metric");
    EXPECT_EQ(m.lang, "default");
    EXPECT_EQ(m.currLang, "en");
    EXPECT_EQ(m.showNumMaxInterst, 2);
    EXPECT_EQ(m.tutorialVersion, 2);
    EXPECT_TRUE(m.vibraMode && m.menuBtn && m.menuHideState);
    EXPECT_FALSE(m.showADMob || m.showCityADMob || m.showEverADMob);
    ASSERT_EQ(m.wwolKeys.size(), 5);
    for (const QString& k : m.wwolKeys)
        EXPECT_TRUE(QRegularExpression("^[a-z0-9]{24}$").match(k).hasMatch()) << k.size();
    ASSERT_EQ(m.owmKeys.size(), 3);
    for (const QString& k : m.owmKeys)
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(k).hasMatch());
    EXPECT_EQ(m.adPubs.size(), 1);
    EXPECT_FALSE(m.adInterst.isEmpty());
    EXPECT_EQ(m.socialMeteoModeObjs.value("hide").value, 1);
    EXPECT_EQ(m.socialMeteoModeObjs.value("last").label, "Last Choose on close");
}

TEST(Model, CountryNames) {
    const Model& m = Model::instance();
    EXPECT_EQ(m.countryCode.size(), 247);
    const struct {
        const char* code;
        QString name;
    } cases[] = {
        {"IT", "Italy"},
        {"uk", "U.K."},
        {"EU", "European Union"},
        {"SS", "SS"},
        {"Italy", "Italy"},
        {"us", "U.S.A."},
        {"um", "U.S.A."},
        {"cd", "Congo"},
        {"tp", "East Timor"},
        {"ax", QString::fromUtf8("\xc3\x85land")},
        {"ci", QString("Cote D") + QChar(0x92) + "Ivoire"},
        {"ag", "Antigua And Barbuda"},
    };
    // The lookup ignores letter case, as "IT" and "uk" show, and gives back unchanged a text it
    // has no entry for: "SS" stays "SS" and "Italy" stays "Italy".
    for (const auto& c : cases)
        EXPECT_EQ(m.getCountryCode(c.code), c.name) << c.code;
    // The table itself is asked here, since a lookup would return the missing code and hide the
    // gap.
    for (const char* missing : {"bl", "bq", "cw", "eh", "kp", "mf", "ss", "sx", "tl"})
        EXPECT_FALSE(m.countryCode.contains(missing)) << missing;
}

TEST(Model, VibraFollowsTheUsersSetting) {
    Model& m = Model::instance();
    auto& motor = platform::Vibrator::device();
    motor.clearHistory();
    m.vibraMode = false;
    m.vibra(50);
    m.vibra(20);
    EXPECT_TRUE(motor.history().empty());
    m.vibraMode = true;
    m.vibra();
    m.vibra(40);
    // The calls made while vibraMode was off left no trace, and vibra() without an argument asks
    // for 50, so the history is 50, then 40.
    EXPECT_EQ(motor.history(), (std::vector<int>{50, 40}));
    motor.setCanVibrate(false);
    m.vibra(20);
    EXPECT_EQ(motor.history().size(), 2u);
    // The motor is shared by the whole process, so its ability to vibrate is put back for later
    // tests.
    motor.setCanVibrate(true);
}
