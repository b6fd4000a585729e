#include "location/PopUpMeteo.h"
#include "location/GetLocation.h"
#include "location/PopUpMessage.h"
#include "platform/controls/InputField.h"
#include "platform/controls/Picture.h"
#include "platform/scene/StageView.h"
#include "support/AppFixture.h"
#include "support/Screens.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>

namespace {

// The controller after its first start, with the city chooser open on the current city.
struct Chooser : AppFixture {
    Chooser() {
        clock.advance(100);
        app->dispatch("clickMeteoTool");
        clock.advance(400);
    }
    PopUpMeteo* pop() const { return screens(app).popUpMeteo; }
    QString field() const { return pop()->localitaLbl->text(); }
    void tapOn(platform::Clip* c) {
        const QPointF at = c->toStage(c->hitArea().center());
        stage.press(at);
        stage.release(at);
    }
    void typeNew(const QString& text) {
        tapOn(pop()->localitaLbl);
        stage.typeText(text);
    }
};

QVariant ask(QWidget& view, Qt::InputMethodQuery q) {
    QInputMethodQueryEvent e(q);
    QCoreApplication::sendEvent(&view, &e);
    return e.value(q);
}

} // namespace

TEST(CityChooser, OpensOnTheCurrentCityWithTheFieldInFocus) {
    Chooser f;
    EXPECT_TRUE(f.pop()->isOpen());
    EXPECT_EQ(f.field(), "Milan, Italy");
    EXPECT_TRUE(f.pop()->localitaLbl->focused());
    EXPECT_FALSE(f.pop()->arrowLeft->visible()); // no favourites yet
    EXPECT_FALSE(f.pop()->isFav);
    // Tapping the field starts a new name; what is typed goes through the language's charset.
    f.typeNew("new YORK\t\n<1>");
    EXPECT_EQ(f.field(), "new YORK");
    f.stage.deleteBackward();
    EXPECT_EQ(f.field(), "new YOR");
}

// The on-screen keyboard is asked for while the chooser is open, over its field, and let go
// when it closes; what it composes goes through the language's charset.
TEST(CityChooser, TheOnScreenKeyboardFollowsTheChooser) {
    Chooser f;
    platform::StageView view(f.stage, QSize(360, 720));
    view.setVisibleArea(f.app->visibleArea());
    EXPECT_TRUE(ask(view, Qt::ImEnabled).toBool());
    const QRectF caret = ask(view, Qt::ImCursorRectangle).toRectF();
    const QRectF field =
        view.mapFromScene(f.pop()->localitaLbl->sceneBoundingRect()).boundingRect();
    EXPECT_TRUE(field.intersects(caret));
    f.tapOn(f.pop()->localitaLbl);
    QInputMethodEvent composing("Pa<1>", {});
    QCoreApplication::sendEvent(&view, &composing);
    EXPECT_EQ(f.field(), "Pa");
    QInputMethodEvent committed;
    committed.setCommitString("Paris\n");
    QCoreApplication::sendEvent(&view, &committed);
    EXPECT_EQ(f.field(), "Paris");
    f.pop()->chiudiPopUp();
    EXPECT_FALSE(ask(view, Qt::ImEnabled).toBool());
}

// The favourites Rome, Italy and Paris, France, in that order.
TEST(CityChooser, TheStarAndTheArrowsFollowTheFavourites) {
    Chooser f;
    Model& m = Model::instance();
    m.favouriteCity = {"Rome, Italy", "Paris, France"};
    f.pop()->chiudiPopUp();
    f.app->dispatch("clickMeteoTool");
    EXPECT_TRUE(f.pop()->arrowLeft->visible() && f.pop()->arrowRight->visible());
    const struct {
        const char* typed;
        int index;
        const char* right;
        const char* left;
    } cases[] = {
        {"paris, france", 1, "Rome, Italy", "Rome, Italy"}, // wrap to the first; the previous
        {"ROME, ITALY", 0, "Paris, France", "Paris, France"},
        {"Oslo", -1, "Rome, Italy", "Paris, France"}, // no favourite: first and last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f.typeNew(c.typed);
        EXPECT_EQ(f.pop()->isFavFnct(), c.index);
        EXPECT_EQ(f.pop()->isFav, c.index >= 0);
        EXPECT_EQ(f.pop()->addRemFavBtn->currentFrame(), c.index >= 0 ? 2 : 1);
        f.tapOn(f.pop()->arrowRight);
        EXPECT_EQ(f.field(), c.right);
        EXPECT_TRUE(f.pop()->isFav);
        f.typeNew(c.typed);
        f.tapOn(f.pop()->arrowLeft);
        EXPECT_EQ(f.field(), c.left);
    }
}

TEST(CityChooser, TheStarAddsAsTypedRemovesTheLastMatchAndIsWritten) {
    Chooser f;
    Model& m = Model::instance();
    auto stored = [&] {
        QFile file(f.storage.path(Model::PREFERENCES_XML));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    f.typeNew("milan, italy");
    f.tapOn(f.pop()->addRemFavBtn);
    EXPECT_EQ(m.favouriteCity, QStringList({"milan, italy"}));
    EXPECT_TRUE(stored().contains("<favcity><city>milan, italy</city></favcity>"));
    EXPECT_TRUE(f.pop()->arrowLeft->visible());
    // The same city twice, in two spellings: the star takes the last one away.
    m.favouriteCity = {"Oslo", "milan, italy", "MILAN, ITALY"};
    f.typeNew("Milan, Italy");
    f.tapOn(f.pop()->addRemFavBtn);
    EXPECT_EQ(m.favouriteCity, QStringList({"Oslo", "milan, italy"}));
    EXPECT_FALSE(f.pop()->isFav);
    // An empty field that is no favourite: nothing.
    f.typeNew("");
    f.tapOn(f.pop()->addRemFavBtn);
    EXPECT_EQ(m.favouriteCity.size(), 2);
    // Confirming sends the city capitalised once, the rest lower case.
    f.typeNew("milan, italy");
    f.stage.keyDown(platform::Key::Enter);
    EXPECT_EQ(m.miaLocalita, "Milan, italy");
    EXPECT_FALSE(f.pop()->isOpen());
    EXPECT_TRUE(f.http.lastUrl().contains("q=Milan%2C%20italy")) << f.http.lastUrl().toStdString();
}

TEST(CityChooser, EnterWhileClosedDoesNothingAndTheNoticeLastsUntilClosing) {
    Chooser f;
    f.pop()->chiudiPopUp();
    const std::size_t sent = f.http.sent.size();
    EXPECT_FALSE(f.stage.keyDown(platform::Key::Enter));
    EXPECT_EQ(f.http.sent.size(), sent);
    EXPECT_EQ(f.stage.textInput(), nullptr); // typing goes nowhere while closed
    f.pop()->apriPopUp(true);
    EXPECT_TRUE(f.pop()->cityNotFound->visible());
    f.clock.advance(5000);
    EXPECT_TRUE(f.pop()->cityNotFound->visible());
    f.tapOn(f.pop()->backBtn);
    EXPECT_FALSE(f.pop()->isOpen());
    EXPECT_FALSE(f.pop()->cityNotFound->visible());
}

TEST(CityChooser, TheLanguagesTextsAndTheStarBesideTheTitle) {
    Chooser f;
    f.app->langPacks().clickRadioLangBtnFnct("it");
    const QString title = f.pop()->chooseCity->text();
    EXPECT_NE(title, "Choose City");
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(f.pop()->addRemFavBtn->x(), f.pop()->chooseCity->textWidth() / 2 + 10 + 16);
    // A language chosen while the chooser is closed places the star as it opens.
    f.pop()->chiudiPopUp();
    f.clock.advance(400);
    f.app->langPacks().clickRadioLangBtnFnct("de");
    f.pop()->apriPopUp();
    EXPECT_NE(f.pop()->chooseCity->text(), title);
    EXPECT_EQ(f.pop()->addRemFavBtn->x(), f.pop()->chooseCity->textWidth() / 2 + 10 + 16);
    f.app->langPacks().clickRadioLangBtnFnct("it");
    // Arabic letters are no city characters in Italian: the field takes the pack's charset.
    f.typeNew(QString::fromUtf8("Roma القاهرة"));
    EXPECT_EQ(f.field(), "Roma ");
}
