#include "pages/Tutorial.h"

#include "model/LangText.h"
#include "platform/controls/PageParts.h"
#include "platform/controls/Panel.h"
#include "platform/controls/TextField.h"
#include "platform/scene/AccessibleTree.h"
#include "platform/scene/SceneBounds.h"
#include "platform/scene/Stage.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

using platform::Clip;
using platform::Event;
using platform::TextField;

namespace {

using platform::PageParts::accent;
using platform::PageParts::ink;
// The layer stands at y -59: its content is drawn in the canvas's own coordinates.
constexpr double layerY = -59;

// An arrow of the accent colour: a shaft and its head, pointing at the angle (degrees,
// clockwise from the right).
Clip* arrow(Clip* parent, QPointF at, double angle) {
    auto* a = new Clip(parent, QStringLiteral("arrow"));
    a->setPos(at);
    a->setRotation(angle);
    a->setTouchTransparent();
    // The shaft runs from x -34 to 22, along the direction of the arrow before rotation.
    new platform::Panel(a, QStringLiteral("shaft"), QRectF(-34, -2.5, 56, 5), accent, 2.5);
    auto* head1 =
        new platform::Panel(a, QStringLiteral("head1"), QRectF(-2, -2.5, 18, 5), accent, 2.5);
    // Both head strokes are placed at the shaft's end and turned 140 degrees either way, so they
    // slant back from the tip.
    head1->setPos(22, 0);
    head1->setRotation(140);
    auto* head2 =
        new platform::Panel(a, QStringLiteral("head2"), QRectF(-2, -2.5, 18, 5), accent, 2.5);
    head2->setPos(22, 0);
    head2->setRotation(-140);
    return a;
}

} // namespace

Tutorial::Tutorial(Clip* parent) : Clip(parent, QStringLiteral("tutorial")) {
    content_ = new Clip(this, QStringLiteral("content"));
    content_->setY(-layerY);
    // A veil over the screen, margins included, that keeps the touches for the tutorial.
    auto* veil = new platform::Panel(content_, QStringLiteral("veil"),
                                     QRectF(-400, -600, 1280, 2000), QColor(6, 9, 20, 185));
    veil->setTouchTransparent();
    for (int i = 0; i <= 4; ++i) {
        auto* s = new Clip(content_, QStringLiteral("step%1").arg(i));
        s->setTouchTransparent();
        s->setMouseChildren(true);
        steps_.push_back(s);
    }
    // Step 1: the four swipes of the home screen.
    swipeD = swipeHint(QStringLiteral("swipeD"), QStringLiteral("swipeDown"),
                       QStringLiteral("forAccurateForecast"), {240, 150}, 90);
    swipeR = swipeHint(QStringLiteral("swipeR"), QStringLiteral("swipeRight"),
                       QStringLiteral("toOpenShareAndPhotoPage"), {140, 330}, 0);
    swipeL = swipeHint(QStringLiteral("swipeL"), QStringLiteral("swipeLeft"),
                       QStringLiteral("forTheSettings"), {350, 430}, 180);
    swipeU = swipeHint(QStringLiteral("swipeU"), QStringLiteral("swipeUp"),
                       QStringLiteral("forMenu"), {240, 600}, -90);
    // Step 2: the current conditions.
    rings_.conditions = ring(step(2), QStringLiteral("conditionsRing"));
    // The captions stand over the camera button and the hands: on a plate, as step 1's.
    auto* plate = new platform::Panel(step(2), QStringLiteral("plate"), QRectF(),
                                      QColor(10, 14, 30, 215), 14);
    plate->setTouchTransparent();
    caption(step(2), QStringLiteral("tapHere"), {240, 220}, 360, Qt::AlignCenter)
        ->setName(QStringLiteral("tapHere"));
    caption(step(2), QStringLiteral("toSearchLocalWeather"), {240, 252}, 360, Qt::AlignCenter)
        ->setName(QStringLiteral("toSearchLocalWeather"));
    rings_.conditionsArrow = arrow(step(2), {244, 196}, -90);
    // Step 3: the city chooser's field, GPS and OK (the chooser is open beneath).
    caption(step(3), QStringLiteral("tapHere"), {240, 40}, 440, Qt::AlignCenter)
        ->setName(QStringLiteral("tapHere0"));
    caption(step(3), QStringLiteral("toTypeACity"), {240, 70}, 440, Qt::AlignCenter)
        ->setName(QStringLiteral("toTypeACity"));
    caption(step(3), QStringLiteral("tapHere"), {140, 420}, 250, Qt::AlignCenter)
        ->setName(QStringLiteral("tapHere1"));
    // Below "tap ok": it may run under it.
    caption(step(3), QStringLiteral("toLetGPSDetectYourCity"), {140, 450}, 440, Qt::AlignCenter)
        ->setName(QStringLiteral("toLetGPSDetectYourCity"));
    caption(step(3), QStringLiteral("tapOk"), {372, 420}, 180, Qt::AlignCenter)
        ->setName(QStringLiteral("tapOk"));
    rings_.fieldArrow = arrow(step(3), {240, 96}, 90);
    rings_.gps = ring(step(3), QStringLiteral("gpsRing"));
    rings_.ok = ring(step(3), QStringLiteral("okRing"));
    // Step 4: the star and the arrows.
    caption(step(4), QStringLiteral("tapTheStar"), {330, 40}, 440, Qt::AlignCenter)
        ->setName(QStringLiteral("tapTheStar"));
    caption(step(4), QStringLiteral("toAddCityToFavourites"), {330, 70}, 440, Qt::AlignCenter)
        ->setName(QStringLiteral("toAddCityToFavourites"));
    caption(step(4), QStringLiteral("tapArrows"), {240, 420}, 440, Qt::AlignCenter)
        ->setName(QStringLiteral("tapArrows"));
    caption(step(4), QStringLiteral("toChooseBetweenYourFavourites"), {240, 450}, 440,
            Qt::AlignCenter)
        ->setName(QStringLiteral("toChooseBetweenYourFavourites"));
    rings_.star = ring(step(4), QStringLiteral("starRing"));
    rings_.previous = ring(step(4), QStringLiteral("previousRing"));
    rings_.next = ring(step(4), QStringLiteral("nextRing"));
    changeCityBtn = new Clip(step(2), QStringLiteral("changeCityBtn"));
    changeCityBtn->setTouchTransparent();

    // The buttons, shown on every step.
    auto button = [this](const QString& name, const QString& key, QPointF at, bool filled) {
        auto* b = new Clip(content_, name);
        b->setPos(at);
        if (filled)
            new platform::Panel(b, QStringLiteral("pill"), QRectF(-70, -22, 140, 44), accent, 22);
        auto* t = new TextField(b, QStringLiteral("txt"),
                                {.size = 18, .bold = true, .color = ink, .align = Qt::AlignCenter},
                                QRectF(-70, -16, 140, 32));
        texts_.push_back({t, key, 18});
        b->setHitArea(QRectF(-74, -26, 148, 52));
        b->setMouseChildren(false);
        return b;
    };
    skipBtn = button(QStringLiteral("skipBtn"), QStringLiteral("skipAll"), {110, 720}, false);
    nextBtn = button(QStringLiteral("nextBtn"), QStringLiteral("next"), {370, 720}, true);
    // The link has the room up to the pill beside it.
    auto* skipTxt = static_cast<TextField*>(skipBtn->child(QStringLiteral("txt")));
    skipTxt->setField(QRectF(-90, -16, 200, 32));
    skipBtn->setHitArea(QRectF(-94, -26, 208, 52));
    skipTxt->setText(QStringLiteral("skip all >"));
    static_cast<TextField*>(nextBtn->child(QStringLiteral("txt")))
        ->setText(QStringLiteral("next >"));
    content_->setVisible(false);
}

// The point is the centre of the field: a width of 250 reaches 125 to either side. No text is set
// here; the entry added to texts_ lets resetLang fill it later.
TextField* Tutorial::caption(Clip* parent, const QString& key, QPointF at, double width,
                             Qt::Alignment align) {
    auto* t = new TextField(parent, key, {.size = 19, .bold = true, .color = ink, .align = align},
                            QRectF(-width / 2, -15, width, 30));
    t->setPos(at);
    t->setTouchTransparent();
    texts_.push_back({t, key, 19});
    return t;
}

Clip* Tutorial::swipeHint(const QString& name, const QString& key1, const QString& key2, QPointF at,
                          double arrowAngle) {
    auto* hint = new Clip(step(1), name);
    hint->setPos(at);
    hint->setTouchTransparent();
    // A plate under the two captions, so that they read clear of the strip beneath.
    auto* plate = new platform::Panel(hint, QStringLiteral("plate"), QRectF(-125, -15, 250, 66),
                                      QColor(10, 14, 30, 215), 14);
    plate->setTouchTransparent();
    arrow(hint, {0, -40}, arrowAngle);
    caption(hint, key1, {0, 4}, 250, Qt::AlignCenter);
    auto* second = caption(hint, key2, {0, 32}, 250, Qt::AlignCenter);
    platform::TextStyle small = second->style();
    small.bold = false;
    second->setStyle(small);
    texts_.back().size = 16;
    return hint;
}

platform::Panel* Tutorial::ring(Clip* parent, const QString& name) {
    auto* r = new platform::Panel(parent, name, QRectF(-26, -26, 52, 52), Qt::NoBrush, 26);
    r->setPen(QPen(accent, 3, Qt::DashLine));
    r->setTouchTransparent();
    return r;
}

void Tutorial::setTargets(const Targets& targets) {
    targets_ = targets;
    follow();
}

void Tutorial::follow() {
    if (!content_->visible())
        return;
    placeOnTargets();
    // The chooser opens in 0.3 s; a new language moves its star on the next frame.
    followUntil_ = stage().clock().now() + 600;
    if (!following_.active())
        following_ = stage().clock().onFrame([this] {
            placeOnTargets();
            if (stage().clock().now() >= followUntil_)
                following_ = {};
        });
}

namespace {

// Whether a control is there to be pointed at: shown, in itself and in every parent.
bool shown(const Clip* target) {
    return target && target->isVisible() && target->effectiveOpacity() > 0.01;
}

// An arrow whose tip is at the point, pointing at the angle (degrees, clockwise from the
// right); its tip is 23 from its origin.
void pointAt(Clip* arrow, QPointF tip, double angle) {
    const double r = qDegreesToRadians(angle);
    arrow->setPos(tip - 23 * QPointF(std::cos(r), std::sin(r)));
    arrow->setRotation(angle);
}

} // namespace

void Tutorial::ringAround(platform::Panel* ring, Clip* target) {
    ring->setVisible(shown(target));
    if (!ring->visible())
        return;
    // A ring a little larger than the control, round for a round one, a pill for a pill.
    const QRectF r =
        ring->parentItem()->mapRectFromScene(platform::sceneBounds(*target)).adjusted(-7, -7, 7, 7);
    ring->setPos(r.center());
    ring->setRect(QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height()));
    ring->setRadius(std::min(r.width(), r.height()) / 2);
}

void Tutorial::centreOn(std::initializer_list<TextField*> captions, double x) {
    // One centre for the lines of a caption, so that they read as one block.
    double half = 0;
    for (const TextField* c : captions)
        half = std::max(half, c->textRect().width() / 2);
    for (TextField* c : captions)
        c->setX(std::clamp(x, 16 + half, 480 - 16 - half));
}

void Tutorial::placeOnTargets() {
    const auto box = [](Clip* in, Clip* target) {
        return in->mapRectFromScene(platform::sceneBounds(*target));
    };
    if (targets_.conditions) {
        ringAround(rings_.conditions, targets_.conditions);
        const QRectF r = box(step(2), targets_.conditions);
        // Up from the captions to the ring's edge.
        const QPointF tip(r.center().x(), r.bottom() + 9);
        pointAt(rings_.conditionsArrow, tip, -90);
        rings_.conditionsArrow->setVisible(shown(targets_.conditions));
        Clip* first = step(2)->child(QStringLiteral("tapHere"));
        Clip* second = step(2)->child(QStringLiteral("toSearchLocalWeather"));
        first->setY(tip.y() + 74);
        second->setY(tip.y() + 102);
        auto* plate = static_cast<platform::Panel*>(step(2)->child(QStringLiteral("plate")));
        plate->setPos(240, first->y());
        plate->setRect(
            plateAround({static_cast<TextField*>(first), static_cast<TextField*>(second)}));
    }
    if (targets_.cityField) {
        // From the captions down onto the field, beside the chooser's title.
        const QRectF field = box(step(3), targets_.cityField);
        pointAt(rings_.fieldArrow, {field.left() + 26, field.top() + 4}, 90);
        rings_.fieldArrow->setVisible(shown(targets_.cityField));
    }
    ringAround(rings_.gps, targets_.gps);
    ringAround(rings_.ok, targets_.ok);
    const auto text = [this](int index, const char* name) {
        return static_cast<TextField*>(step(index)->child(QString::fromLatin1(name)));
    };
    if (targets_.gps)
        centreOn({text(3, "tapHere1"), text(3, "toLetGPSDetectYourCity")},
                 box(step(3), targets_.gps).center().x());
    if (targets_.ok)
        centreOn({text(3, "tapOk")}, box(step(3), targets_.ok).center().x());
    ringAround(rings_.star, targets_.star);
    if (targets_.star)
        centreOn({text(4, "tapTheStar"), text(4, "toAddCityToFavourites")},
                 box(step(4), targets_.star).center().x());
    ringAround(rings_.previous, targets_.previous);
    ringAround(rings_.next, targets_.next);
}

QRectF Tutorial::plateAround(std::initializer_list<TextField*> lines) {
    // Centred on the first line's middle, down past the second.
    double widest = 0;
    for (const TextField* t : lines)
        widest = std::max(widest, t->textRect().width());
    return QRectF(-widest / 2 - 14, -18, widest + 28, 64);
}

void Tutorial::placePlates() {
    for (Clip* hint : {swipeD, swipeR, swipeL, swipeU}) {
        std::vector<TextField*> lines;
        for (Clip* c : hint->children())
            if (auto* t = dynamic_cast<TextField*>(c))
                lines.push_back(t);
        auto* plate = static_cast<platform::Panel*>(hint->child(QStringLiteral("plate")));
        plate->setPos(0, lines.front()->y());
        plate->setRect(plateAround({lines.at(0), lines.at(1)}));
    }
}

void Tutorial::fitButtons() {
    // The two buttons read as a pair.
    platform::PageParts::shareSize(
        {static_cast<TextField*>(skipBtn->child(QStringLiteral("txt"))),
         static_cast<TextField*>(nextBtn->child(QStringLiteral("txt")))});
}

// An empty area lets presses reach the screen beneath. While a step is shown the layer takes them,
// its buttons aside.
QRectF Tutorial::hitArea() const {
    // Resting, the layer is not there for the finger.
    return label_ == u"step0" ? QRectF() : QRectF(-400, -600, 1280, 2000);
}

// The node is kept because gotoAndStop fills the texts again for each step it shows.
void Tutorial::setXmlLang(const QDomElement& node) {
    xmlLang = node;
    resetLang();
}

void Tutorial::resetLang() {
    // At rest none of it shows, and a step that opens lays its texts out in the language then:
    // fitting them now would only slow every start after the first.
    if (!content_->visible())
        return;
    for (const Text& t : texts_) {
        const QString text = LangText::text(xmlLang, t.key);
        platform::PageParts::fitText(t.field, text.isEmpty() ? t.field->text() : text, t.size);
    }
    fitButtons();
    placePlates();
    follow();
}

// gotoAndStop calls this whenever step 1 is shown, so connected_ makes sure that the handlers are
// added once, however often the tour is replayed.
void Tutorial::init() {
    if (connected_)
        return;
    connected_ = true;
    skipBtn->on(QStringLiteral("click"), {this, "skip"}, [this](Event&) { skipFnct(); });
    nextBtn->on(QStringLiteral("click"), {this, "next"}, [this](Event&) { nextFnct(); });
    for (Clip* b : {skipBtn, nextBtn})
        b->setAccessible({.role = QAccessible::Button,
                          .name = [b] { return platform::AccessibleTree::lineOf(*b); },
                          .leaf = true});
}

void Tutorial::gotoAndStop(const QString& label) {
    label_ = label;
    // The nested call also sets label_ to step0, which is what makes hitArea empty after the tour.
    if (label == u"step5") {
        // The last frame goes back to rest.
        gotoAndStop(QStringLiteral("step0"));
        return;
    }
    // The number follows the four letters of "step", so step3 gives 3. A label without a number
    // there gives 0, which hides the content.
    const int index = label.mid(4).toInt();
    for (int i = 0; i <= 4; ++i)
        steps_[i]->setVisible(i == index);
    content_->setVisible(index >= 1 && index <= 4);
    if (index == 1)
        init();
    if (index >= 1 && index <= 4)
        resetLang();
}

// From step 1, a tap shows step 2 and sets changeCityAction_. The next tap shows step 3 and sends
// clickMeteoTool, the one after shows step 4, and the last goes to step5, which returns to rest.
void Tutorial::nextFnct() {
    // Saved first, because the flag is overwritten below before it is tested.
    const bool changeCity = changeCityAction_;
    ++currStep;
    gotoAndStop(QStringLiteral("step%1").arg(currStep));
    changeCityAction_ = currStep == 2;
    // The counter goes back to 1, so that in a replay the first tap leads to step 2 again.
    if (currStep == 5)
        currStep = 1;
    if (changeCity) {
        // The step that points at the current conditions opens the city chooser beneath the
        // next one.
        currStep = 3;
        gotoAndStop(QStringLiteral("step3"));
        changeCityAction_ = false;
        // Sent last, when the step and the flag are already settled, so a listener meets the
        // tutorial in its new state.
        dispatch(QStringLiteral("clickMeteoTool"));
    }
}

// Clears the flag as well as the counter; left set after a skip at step 2, it would make the first
// tap of a replay jump to step 3 and open the chooser.
void Tutorial::skipFnct() {
    currStep = 1;
    changeCityAction_ = false;
    gotoAndStop(QStringLiteral("step0"));
}
