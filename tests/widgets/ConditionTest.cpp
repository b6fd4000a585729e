/*
 * Checks how a weather code becomes the picture of a Condition icon. settaMeteo looks the code up
 * in the table of the service named in the model, and the label found there selects the frame. The
 * two tables share some numbers with different meanings, so the service has to be set before the
 * code. A code missing from the table leaves the picture as it was.
 */
#include "home/HomeFixture.h"

#include "weather/ServiceMeteo.h"
#include "widgets/Condition.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(ConditionIcons, TablesHoldEveryCodeAndEveryLabelHasAPicture) {
    HomeFixture f;
    Condition icon(f.root, "icon");
    EXPECT_EQ(Condition::serviceMeteo0.size(), 49);
    EXPECT_EQ(Condition::serviceMeteo1.size(), 48);
    EXPECT_EQ(icon.totalFrames(), 28);
    EXPECT_EQ(icon.currentLabel(), "neutral");
    // The set drops repeats, so the 49 + 48 entries shrink to their distinct labels: 28 frames
    // less the neutral one leave 27.
    QSet<QString> labels;
    for (const auto* table : {&Condition::serviceMeteo0, &Condition::serviceMeteo1})
        for (const QString& label : *table) {
            labels << label;
            EXPECT_TRUE(icon.hasLabel(label)) << label.toStdString();
        }
    EXPECT_EQ(labels.size(), 27); // every picture but the neutral one is reachable
}

TEST(ConditionIcons, TheServiceInUsePicksTheTable) {
    HomeFixture f;
    Condition icon(f.root, "icon");
    // Codes such as 200 and 302 exist in both tables with different labels, while 905 agrees. A
    // leading space is not trimmed, so " 800" is unknown, and an unknown service name selects no
    // table.
    const struct {
        const char* service;
        const char* code;
        const char* label; // "" = unchanged
    } cases[] = {
        {"serviceMeteo1", "800", "sunny"},
        {"serviceMeteo1", "113", ""},
        {"serviceMeteo0", "113", "sunny"},
        {"serviceMeteo0", "800", ""},
        {"serviceMeteo0", "200", "change_storm"},
        {"serviceMeteo1", "200", "thunder_storm"},
        {"serviceMeteo0", "230", "blizzard"},
        {"serviceMeteo1", "230", "thunder_storm"},
        {"serviceMeteo0", "302", "sleet"},
        {"serviceMeteo1", "302", "fair_drizzle"},
        {"serviceMeteo0", "311", "rainy_snow"},
        {"serviceMeteo1", "311", "fair_drizzle"},
        {"serviceMeteo0", "905", "wind"},
        {"serviceMeteo1", "905", "wind"},
        {"serviceMeteo1", "", ""},
        {"serviceMeteo1", "951", ""},
        {"serviceMeteo1", " 800", ""},
        {"serviceMeteoX", "800", ""},
    };
    for (const auto& c : cases) {
        Model::instance().meteoService = c.service;
        // Every case starts from a picture that no case expects, so "unchanged" cannot be confused
        // with a leftover.
        icon.gotoAndStop("fog");
        icon.settaMeteo(c.code);
        EXPECT_EQ(icon.currentLabel(), *c.label ? c.label : "fog") << c.service << " " << c.code;
    }
}

TEST(ConditionIcons, TheChosenServiceNamesTheTable) {
    HomeFixture f;
    Condition icon(f.root, "icon");
    Model::instance().meteoService = "serviceMeteo0";
    icon.settaMeteo("113");
    EXPECT_EQ(icon.currentLabel(), "sunny");
    // 113 is no Open Weather Map code: the picture stays.
    Model::instance().meteoService = "serviceMeteo1";
    icon.settaMeteo("113");
    EXPECT_EQ(icon.currentLabel(), "sunny");
    icon.settaMeteo("200");
    EXPECT_EQ(icon.currentLabel(), "thunder_storm");
}

TEST(ConditionIcons, SharedReadingsAndThreeHourlySlotsUseTheirOwnFamilies) {
    HomeFixture f;
    Condition icon(f.root, "icon");
    for (const char* service : {"serviceMeteo0", "serviceMeteo1"}) {
        Model::instance().meteoService = service;
        // In this mode the codes are those of serviceMeteo0 whatever the model says, while the
        // three-hourly method below uses those of serviceMeteo1.
        icon.dbMode = true;
        icon.settaMeteo("200");
        EXPECT_EQ(icon.currentLabel(), "change_storm") << service;
        icon.settaMeteo("800"); // not a shared code
        EXPECT_EQ(icon.currentLabel(), "change_storm");
        icon.dbMode = false;
        icon.settaMeteoEach3hours("200");
        EXPECT_EQ(icon.currentLabel(), "thunder_storm") << service;
        icon.settaMeteoEach3hours("113");
        EXPECT_EQ(icon.currentLabel(), "thunder_storm");
        // Returning to frame 1 also makes the second pass prove its labels afresh.
        icon.resettaMeteo();
        EXPECT_EQ(icon.currentFrame(), 1);
    }
}
