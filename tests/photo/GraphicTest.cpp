/*
 * Checks the weather written over a photo: temperature, humidity, city, condition and date, in two
 * unit systems and several languages. Each test builds the whole app on a virtual clock with a
 * fixed date, feeds the overlay through updateGraphic or through the forecast page's event, then
 * reads its text fields and scales back. Units and language belong to the app rather than to the
 * overlay, so the expected text depends on whether they change before or after an update.
 */
#include "photo/Graphic.h"

#include "model/LangText.h"
#include "photo/Camera.h"
#include "platform/controls/TextField.h"
#include "support/AppFixture.h"
#include "support/GlyphOrder.h"
#include "support/Screens.h"
#include "weather/ForecastDaily.h"
#include "weather/WeatherPipeline.h"
#include "widgets/Condition.h"

#include <gtest/gtest.h>

namespace {

struct Overlay : AppFixture {
    // Tuesday the fifth of March.
    Overlay() : AppFixture({480, 800}, QDateTime(QDate(2030, 3, 5), QTime(9, 0))) {
        // Start-up work due within the first 100 ms of virtual time runs here, before a test
        // touches the overlay.
        clock.advance(100);
    }
    Graphic* g() const { return screens(app).camera->graphic; }
    // The event carries no value, so the model must hold the new system before it is sent.
    void units(const char* system) {
        Model::instance().units = system;
        app->dispatch("updateUnitsInterfaceEvent");
    }
    std::string temperature() const { return g()->temperatura->text().toStdString(); }
};

} // namespace

TEST(WeatherOverlay, TemperatureFollowsTheUnitsWithTheCaseOfEachWay) {
    Overlay f;
    f.units("metric"); // before any forecast: nothing to rewrite
    EXPECT_EQ(f.temperature(), "");
    f.g()->updateGraphic("Milan, Italy", "500", "21", "63", "light rain");
    EXPECT_EQ(f.temperature(), "21°C");
    EXPECT_EQ(f.g()->umidita->text(), "63%");
    // 21 × 9/5 + 32 = 69.8, shown as 70. A change of units rewrites the text with a small letter;
    // updateGraphic writes a capital one.
    f.units("imperial");
    EXPECT_EQ(f.temperature(), "70°f");
    // The argument stays in Celsius whatever the units are: the same "21" now comes out as 70.
    f.g()->updateGraphic("Milan, Italy", "500", "21", "63", "light rain");
    EXPECT_EQ(f.temperature(), "70°F");
    f.units("metric");
    EXPECT_EQ(f.temperature(), "21°c");
    // Halves go up: -17.5 °C is 0.5 °F, 37.5 °C is 99.5 °F.
    for (const auto& [c, want] : {std::pair{"-17.5", "1°f"}, std::pair{"37.5", "100°f"}}) {
        f.g()->updateGraphic("Milan", "500", c, "63", "rain");
        f.units("imperial");
        EXPECT_EQ(f.temperature(), want) << c;
        // Back to metric, so that the next pass starts in Celsius and its switch to imperial is a
        // real change.
        f.units("metric");
    }

    // A missing temperature becomes dashes without a unit letter, and a change of units must not
    // convert it as if it were 0.
    f.g()->updateGraphic("Milan, Italy", "500", "", "63", "light rain");
    EXPECT_EQ(f.temperature(), "--°");
    f.units("imperial");
    EXPECT_EQ(f.temperature(), "--°");
}

TEST(WeatherOverlay, CityConditionAndDateAreWrittenAndFittedToTheirWidths) {
    Overlay f;
    // Fitted as it is seen: the page open, the overlay over a picture.
    screens(f.app).camera->access();
    f.g()->setVisible(true);
    f.g()->updateGraphic("Milan, Italy", "500", "21", "63", "light rain");
    // Only the part before the comma is shown, and a name that fits keeps its scale of 1.
    EXPECT_EQ(f.g()->localita->text(), "Milan");
    EXPECT_DOUBLE_EQ(f.g()->cityMC->scaleX(), 1);
    EXPECT_EQ(f.g()->condizioni->currentLabel(), Condition::serviceMeteo1.value("500"));
    EXPECT_EQ(f.g()->conditionLabel->text(), "light rain");
    EXPECT_EQ(f.g()->dataText->text(), "5 March, Tuesday");

    // Too wide: scaled to the limit exactly, the same both ways.
    f.g()->updateGraphic("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch", "999", "21",
                         "63", "heavy intensity shower rain and drizzle");
    // textWidth is the width before scaling, so the product is the width as seen. A name 940 wide
    // would need a scale of 0.5 to fill 470.
    EXPECT_NEAR(f.g()->cityMC->scaleX() * f.g()->localita->textWidth(), 470, 1e-9);
    EXPECT_DOUBLE_EQ(f.g()->cityMC->scaleY(), f.g()->cityMC->scaleX());
    EXPECT_NEAR(f.g()->conditionText->scaleX() * f.g()->conditionLabel->textWidth(), 218, 1e-9);
    // An unknown code leaves the icon; a condition the language lacks is shown as it came.
    EXPECT_EQ(f.g()->condizioni->currentLabel(), Condition::serviceMeteo1.value("500"));
    EXPECT_EQ(f.g()->conditionLabel->text(), "heavy intensity shower rain and drizzle");

    f.app->langPacks().clickRadioLangBtnFnct("it");
    f.g()->updateGraphic("Roma", "800", "21", "63", "Sky is Clear");
    EXPECT_EQ(f.g()->localita->text(), "Roma");
    // The language file's key is the condition in small letters without spaces: "Sky is Clear" is
    // found under "skyisclear".
    EXPECT_EQ(f.g()->conditionLabel->text(),
              LangText::text(LangText::currentNode().firstChildElement("labelPrev"), "skyisclear"));
    // Rules out a lookup that merely hands back the text it was given.
    EXPECT_NE(f.g()->conditionLabel->text(), "Sky is Clear");
    EXPECT_EQ(f.g()->dataText->text(),
              "5 " + LangText::text("March") + ", " + LangText::text("Tuesday"));

    f.g()->resetGraphic();
    EXPECT_EQ(f.g()->localita->text(), " ");
    EXPECT_EQ(f.g()->condizioni->currentFrame(), 1);

    // Filled while the page is closed, fitted when it opens; emptied first, it keeps the fit of
    // the weather it was given.
    for (bool reset : {false, true}) {
        // A new app for each pass, since the page must not have been opened before the overlay is
        // filled.
        Overlay h;
        h.g()->updateGraphic("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch", "999",
                             "21", "63", "light rain");
        // Measured before the reset, which replaces the name with a space; the scale is checked
        // against the name that was given.
        const double wide = h.g()->localita->textWidth();
        if (reset)
            h.g()->resetGraphic();
        screens(h.app).camera->access();
        EXPECT_NEAR(h.g()->cityMC->scaleX() * wide, 470, 1e-9) << reset;
    }
}

TEST(WeatherOverlay, TheControllerHandsItTheForecastsFirstSlotAndEachLanguage) {
    Overlay f;
    WeatherPipeline& w = f.app->weather();
    // The city comes from the pipeline, the other values from the forecast page.
    w.my_postal_code = "Milan, Italy";
    ForecastDaily* fd = screens(f.app).forecastDaily;
    fd->my_td_cond = "802";
    fd->my_temp_c = "6";
    fd->my_humidity = "67";
    fd->my_condition_label = "scattered clouds";
    fd->dispatch("renderingDataCameraEvent");
    EXPECT_EQ(f.g()->localita->text(), "Milan");
    EXPECT_EQ(f.temperature(), "6°C");
    EXPECT_EQ(f.g()->umidita->text(), "67%");
    // A new language writes the overlay again from what the forecast page holds.
    fd->my_temp_c = "7";
    // No forecast event is sent this time: the change of language alone has to bring the 7 across.
    f.app->langPacks().clickRadioLangBtnFnct("de");
    EXPECT_EQ(f.temperature(), "7°C");
    EXPECT_EQ(f.g()->conditionLabel->text(),
              LangText::getLabelTranslate(LangText::currentNode(), "scattered clouds"));
}

TEST(WeatherOverlay, AnArabicDateIsOneLineReadFromTheRight) {
    // Sunday the third of January.
    AppFixture f({480, 800}, QDateTime(QDate(2027, 1, 3), QTime(9, 0)));
    f.clock.advance(100);
    f.app->langPacks().clickRadioLangBtnFnct("ar");
    Graphic* g = screens(f.app).camera->graphic;
    g->updateGraphic("Cairo, Egypt", "800", "20", "40", "sky is clear");
    const platform::TextField& date = *g->dataText;
    const QString month = QString::fromUtf8("يناير"), weekday = QString::fromUtf8("الأحد");
    // The string keeps the order day, month, weekday; only the drawing runs from the right.
    ASSERT_EQ(date.text(), "3 " + month + ", " + weekday);
    const std::vector<double> x = pieceCentres(date, {"3", month, weekday});
    // A larger x lies further right, so the day stands rightmost, then the month, then the
    // weekday.
    EXPECT_GT(x[0], x[1]);
    EXPECT_GT(x[1], x[2]);
}
