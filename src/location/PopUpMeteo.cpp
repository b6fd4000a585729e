/*
 * Lets the user pick a city by typing it, stepping through favourites or asking for the device's
 * position. Opening copies miaLocalita into the field; okFnct copies the field back and announces
 * it with okPopUp, while closing by the back button leaves miaLocalita as it was. The GPS path
 * bypasses the field: cliGps starts the search and closes the chooser, and onLocality later writes
 * the city straight into the Model. Star and arrows keep no position of their own but look the
 * field's text up in the Model's favourites each time, so they must be refreshed when the text or
 * the list changes.
 */
#include "location/PopUpMeteo.h"

#include "location/GetLocation.h"
#include "model/LangText.h"
#include "model/Model.h"
#include "platform/controls/InputField.h"
#include "platform/controls/InputRestriction.h"
#include "platform/controls/PageParts.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "platform/scene/Stage.h"

#include <QLinearGradient>

using platform::Clip;
using platform::Event;
using platform::TextField;

namespace {

using platform::PageParts::accent;
using platform::PageParts::ink;
// Heights of the three rows, measured from the card's middle. The card runs from -142 to 142,
// which puts the title 44 below its top edge and the buttons 60 above its bottom edge.
constexpr double titleY = -98;
constexpr double fieldY = -28;
constexpr double buttonsY = 82;

// A label of the language node, or its English text when the node lacks it.
QString labelOr(const QDomElement& node, const QString& key, const QString& english) {
    // A label that is present but empty also falls back to English, so a control never ends up
    // blank through the language node.
    const QString t = LangText::text(node, key);
    return t.isEmpty() ? english : t;
}

} // namespace

PopUpMeteo::PopUpMeteo(Clip* parent, platform::Geolocation& geolocation, platform::Http& http,
                       QString geocodeBase)
    : Clip(parent, QStringLiteral("popUpMeteo")), platform::AdSlot(QStringLiteral("POPUP")) {
    setPos(xClosed, 244);
    platform::PageParts::card(this, QRectF(-206, -142, 412, 284), 26);

    chooseCity = new TextField(this, QStringLiteral("chooseCity"),
                               {.size = 22, .bold = true, .color = ink, .align = Qt::AlignCenter},
                               QRectF(-150, -16, 300, 32));
    chooseCity->setY(titleY);
    chooseCity->setTouchTransparent();
    addRemFavBtn =
        new platform::FrameClip(this, QStringLiteral("addRemFavBtn"), QStringLiteral("favStar"));
    addRemFavBtn->setMouseChildren(false);
    // The state is read from isFav when asked for, so it needs no update of its own when the star
    // changes.
    addRemFavBtn->setAccessible({.role = QAccessible::CheckBox,
                                 .name = LangText::named("Favourite", "Favourite city"),
                                 .checked = [this] { return isFav; }});
    addRemFavBtn->on(QStringLiteral("click"), {this, "star"}, [this](Event&) { addRemFavFnct(); });

    auto* fieldArt =
        new platform::Picture(this, QStringLiteral("fieldArt"), QStringLiteral("cityField"));
    fieldArt->setY(fieldY);
    fieldArt->setTouchTransparent();
    localitaLbl = new platform::InputField(
        this, QStringLiteral("localitaLbl"),
        {.size = 21, .bold = true, .color = QColor(0x23, 0x27, 0x2E), .align = Qt::AlignCenter},
        QRectF(-124, -18, 248, 36), accent);
    localitaLbl->setY(fieldY);
    localitaLbl->setHitArea(QRectF(-150, -26, 300, 52));
    localitaLbl->setMouseChildren(false);
    // An empty field is announced by its purpose, a filled one by the city in it.
    localitaLbl->setAccessible({.role = QAccessible::EditableText, .name = [this] {
                                    return localitaLbl->text().isEmpty()
                                               ? LangText::named("ChooseCity", "Choose city")()
                                               : localitaLbl->text();
                                }});
    localitaLbl->on(QStringLiteral("click"), {this, "field"}, [this](Event&) {
        // Tapping the field starts a new name.
        localitaLbl->setText(QString());
        showFav(false);
    });
    // Typing can make the text match a favourite or stop matching one, so the star is looked up
    // again on each change.
    localitaLbl->on(QStringLiteral("change"), {this, "typed"}, [this](Event&) { updateStar(); });

    arrowLeft =
        new platform::Picture(this, QStringLiteral("arrowLeft"), QStringLiteral("chooserControls"),
                              QStringLiteral("arrowLeft"));
    arrowLeft->setPos(-180, fieldY);
    arrowLeft->on(QStringLiteral("click"), {this, "left"}, [this](Event&) { alFnct(); });
    arrowLeft->setAccessible({.role = QAccessible::Button,
                              .name = LangText::named("PreviousFavourite", "Previous favourite")});
    arrowRight =
        new platform::Picture(this, QStringLiteral("arrowRight"), QStringLiteral("chooserControls"),
                              QStringLiteral("arrowRight"));
    arrowRight->setPos(180, fieldY);
    arrowRight->on(QStringLiteral("click"), {this, "right"}, [this](Event&) { arFnct(); });
    arrowRight->setAccessible(
        {.role = QAccessible::Button, .name = LangText::named("NextFavourite", "Next favourite")});

    cityNotFound = new Clip(this, QStringLiteral("cityNotFound"));
    cityNotFound->setTouchTransparent();
    // setLang finds this label by the child name "txt" and casts it to TextField without a check;
    // name and type must stay as they are. The same goes for the label of okBtn.
    auto* notice = new TextField(
        cityNotFound, QStringLiteral("txt"),
        {.size = 16, .bold = true, .color = QColor(242, 107, 78), .align = Qt::AlignCenter},
        QRectF(-190, 12, 380, 26));
    notice->setText(QStringLiteral("City not found"));
    cityNotFound->setVisible(false);

    backBtn = makeButton(QStringLiteral("backBtn"), QStringLiteral("back"), -150, buttonsY);
    backBtn->on(QStringLiteral("click"), {this, "back"}, [this](Event&) { chiudiPopUp(); });
    backBtn->setAccessible({.role = QAccessible::Button, .name = LangText::named("Back", "Back")});
    gpsBtn = makeButton(QStringLiteral("gpsBtn"), QStringLiteral("gps"), -88, buttonsY);
    gpsBtn->on(QStringLiteral("click"), {this, "gps"}, [this](Event&) { cliGps(); });
    gpsBtn->setAccessible(
        {.role = QAccessible::Button, .name = LangText::named("UseGps", "Find my city by GPS")});

    okBtn = new Clip(this, QStringLiteral("okBtn"));
    okBtn->setPos(96, buttonsY);
    QLinearGradient pill(0, -24, 0, 24);
    pill.setColorAt(0, QColor(0xF4, 0x73, 0x55));
    pill.setColorAt(1, QColor(0xC9, 0x44, 0x29));
    new platform::Panel(okBtn, QStringLiteral("pill"), QRectF(-74, -24, 148, 48), pill, 24);
    auto* okTxt =
        new TextField(okBtn, QStringLiteral("txt"),
                      {.size = 19, .bold = true, .color = Qt::white, .align = Qt::AlignCenter},
                      QRectF(-70, -16, 140, 32));
    okTxt->setText(QStringLiteral("Ok"));
    okBtn->setHitArea(QRectF(-74, -24, 148, 48));
    okBtn->setMouseChildren(false);
    okBtn->on(QStringLiteral("click"), {this, "ok"}, [this](Event&) { okFnct(); });
    // The name is read from the label when asked for, so it follows the text that setLang puts
    // there.
    okBtn->setAccessible(
        {.role = QAccessible::Button, .name = [okTxt] { return okTxt->text(); }, .leaf = true});

    // A child of the chooser, so its bubbling events pass through here to whoever listens further
    // up. The chooser itself handles only getLocality.
    getLocation = new GetLocation(this, geolocation, http, std::move(geocodeBase));
    getLocation->on(QStringLiteral("getLocality"), this, &PopUpMeteo::onLocality);

    chooseCity->setText(QStringLiteral("Choose a city"));
    layOutLater();
    showFav(false);
    updateArrows();
    // The closed state, matching what chiudiPopUp animates to; x was set to xClosed at the top.
    setScaleXY(0.3);
    setAlpha(0);
    setVisible(false);
}

Clip* PopUpMeteo::makeButton(const QString& name, const QString& glyph, double x, double y) {
    auto* button = new Clip(this, name);
    button->setPos(x, y);
    new platform::Picture(button, QStringLiteral("icon"), QStringLiteral("chooserControls"), glyph);
    button->setHitArea(QRectF(-28, -28, 56, 56));
    button->setMouseChildren(false);
    return button;
}

// Moves between the closed state (scale 0.3, x 150, alpha 0) and the open one (scale 1, x 240,
// alpha 1). The shared duration keeps growing, sliding and fading in step.
void PopUpMeteo::animateTo(double scale, double x, double alpha) {
    const double seconds = 0.3;
    tween(Prop::ScaleX, scale, seconds, platform::Ease::Strong);
    tween(Prop::ScaleY, scale, seconds, platform::Ease::Strong);
    tween(Prop::X, x, seconds, platform::Ease::Strong);
    // Visible whenever it can be seen at all.
    tween(Prop::Alpha, alpha, seconds, platform::Ease::Strong, {},
          [this] { setVisible(this->alpha() > 0); });
}

void PopUpMeteo::apriPopUp(bool notFound) {
    isOpen_ = true;
    setMouseChildren(true);
    setVisible(true);
    settle();
    animateTo(1, xOpen, 1);
    // The field must be filled before updateStar, which judges by its text. Whatever was typed and
    // not confirmed last time is replaced here.
    localitaLbl->setText(miaLocalita);
    updateStar();
    updateArrows();
    localitaLbl->focus();
    // Enter does the same as the Ok button. The owner and "keys" identify the listener, and
    // chiudiPopUp must pass the same pair to remove it.
    stage().addKeyListener({this, "keys"}, [this](platform::KeyEvent& k) {
        if (k.key != platform::Key::Enter || !isOpen_)
            return;
        k.consumed = true;
        okFnct();
    });
    const Model& m = Model::instance();
    if (m.showCityADMob && !m.showEverADMob)
        dispatch(QStringLiteral("showAdMobEvent"));
    // chiudiPopUp hides the notice again, so it lasts for this opening only.
    if (notFound)
        cityNotFound->setVisible(true);
}

void PopUpMeteo::chiudiPopUp() {
    if (!isOpen_)
        return;
    // Cleared before any event is sent, so a listener that calls chiudiPopUp again returns at the
    // guard.
    isOpen_ = false;
    // Its buttons take nothing more while it shrinks away (a second tap on Ok).
    setMouseChildren(false);
    if (Model::instance().showCityADMob)
        dispatch(QStringLiteral("hideAdMobEvent"));
    animateTo(0.3, xClosed, 0);
    stage().removeKeyListener({this, "keys"});
    localitaLbl->blur();
    cityNotFound->setVisible(false);
}

void PopUpMeteo::charsetInputRestrict(const QString& charset) {
    localitaLbl->setRestriction(platform::InputRestriction(charset));
}

void PopUpMeteo::setLang(const QDomElement& node) {
    chooseCity->setText(
        labelOr(node, QStringLiteral("ChooseCity"), QStringLiteral("Choose a city")));
    static_cast<TextField*>(cityNotFound->child(QStringLiteral("txt")))
        ->setText(labelOr(node, QStringLiteral("CityNotFound"), QStringLiteral("City not found")));
    static_cast<TextField*>(okBtn->child(QStringLiteral("txt")))
        ->setText(labelOr(node, QStringLiteral("Ok"), QStringLiteral("Ok")));
    // The star's place depends on the width of the title, which has just changed.
    layOutWhenSeen();
}

// A title 120 wide puts the star at 120 / 2 + 26 = 86. Text wider than its 300 field counts as
// 300, so the star goes no further than 176 and stays inside the card's edge at 206.
void PopUpMeteo::layOut() {
    // The star beside the title, whatever the language makes of its width. Measured when the
    // chooser is seen: the title's font is one nothing else on the home screen uses.
    addRemFavBtn->setPos(
        std::min(chooseCity->textWidth(), chooseCity->field().width()) / 2 + 10 + 16, titleY);
}

// Usable while the chooser is closed, which is the usual case, as cliGps closes it as soon as the
// search has begun.
void PopUpMeteo::closeGpsConnectFnct() {
    getLocation->closeGpsConnectFnct();
}

void PopUpMeteo::okFnct() {
    const QString typed = localitaLbl->text();
    // Only the first letter of the whole text is raised and the rest lowered: "mILAN" becomes
    // "Milan", "NEW YORK" becomes "New york". An empty field is passed on as an empty name.
    miaLocalita = typed.isEmpty() ? typed : typed.left(1).toUpper() + typed.mid(1).toLower();
    // Coordinates of an earlier place do not belong to a typed name, so they are dropped before
    // listeners of okPopUp can read them.
    coordinates.clear();
    dispatch(QStringLiteral("okPopUp"));
    chiudiPopUp();
}

// Sets the flag and the picture together: frame 2 is the lit star, frame 1 the unlit one. Setting
// isFav elsewhere would let the two drift apart.
void PopUpMeteo::showFav(bool fav) {
    isFav = fav;
    addRemFavBtn->gotoAndStop(fav ? 2 : 1);
}

int PopUpMeteo::isFavFnct() const {
    const QStringList& favourites = Model::instance().favouriteCity;
    const QString text = localitaLbl->text();
    // The whole text is compared, without trimming: "milan" matches "Milan", but "Milan " does
    // not.
    for (qsizetype i = favourites.size() - 1; i >= 0; --i)
        if (favourites[i].compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void PopUpMeteo::updateStar() {
    showFav(isFavFnct() >= 0);
}

// Needed after each change to the list, since the first favourite added shows the arrows and the
// last one removed hides them.
void PopUpMeteo::updateArrows() {
    const bool any = !Model::instance().favouriteCity.isEmpty();
    arrowLeft->setVisible(any);
    arrowRight->setVisible(any);
}

void PopUpMeteo::addRemFavFnct() {
    Model& m = Model::instance();
    // Looked up before the list is touched, so that it is still the right index for removeAt.
    const int index = isFavFnct();
    if (isFav && index >= 0) {
        showFav(false);
        m.favouriteCity.removeAt(index);
        dispatch(QStringLiteral("writePreferenceEvent"));
    } else if (!localitaLbl->text().isEmpty()) {
        showFav(true);
        // Kept as typed, without the capital that okFnct would give it; the lookup ignores case,
        // so both spellings light the star.
        m.favouriteCity.append(localitaLbl->text());
        // Sent after the list has changed, so a listener that saves it gets the new contents. An
        // empty field with the star unlit changes nothing and sends nothing.
        dispatch(QStringLiteral("writePreferenceEvent"));
    }
    updateArrows();
}

void PopUpMeteo::showFavourite(int index) {
    // value() gives an empty string for an index outside the list, where operator[] would be
    // invalid.
    localitaLbl->setText(Model::instance().favouriteCity.value(index));
    updateStar();
}

void PopUpMeteo::alFnct() {
    const QStringList& favourites = Model::instance().favouriteCity;
    if (favourites.isEmpty())
        return;
    const int current = isFavFnct();
    // Steps back and wraps round: with three favourites 2 leads to 1, 1 to 0, and 0 to 2. A text
    // that is no favourite has index -1 and also goes to the last one, 2.
    showFavourite(current > 0 ? current - 1 : int(favourites.size()) - 1);
}

void PopUpMeteo::arFnct() {
    const QStringList& favourites = Model::instance().favouriteCity;
    if (favourites.isEmpty())
        return;
    const int current = isFavFnct();
    // The mirror image: with three favourites 0 leads to 1, 1 to 2, and 2 to 0. A text that is no
    // favourite starts at the first.
    showFavourite(current >= 0 && current < favourites.size() - 1 ? current + 1 : 0);
}

void PopUpMeteo::cliGps() {
    Model::instance().vibra(40);
    // The search does not depend on the chooser being open; its result comes back through
    // onLocality after the pop-up has closed.
    getLocation->getNow();
    chiudiPopUp();
}

// Runs only when a reply held a result, so a failed search leaves the Model's city alone. Both
// values are stored before the event, for listeners that save or use them; the chooser's own
// miaLocalita is not changed here.
void PopUpMeteo::onLocality(Event&) {
    Model& m = Model::instance();
    m.miaLocalita = getLocation->localita;
    m.coordinates = getLocation->coordinates;
    dispatch(QStringLiteral("writePreferencesAndGoEvent"));
}
