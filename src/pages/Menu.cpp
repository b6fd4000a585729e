/*
 * Runs the slide-up menu as a two-state panel whose state, menuHideState, lives in Model rather
 * than here. A tap or pull on the handle leads through openMenu or closeMenu to slide, which sets
 * the state, starts the movement and raises the open or close event. A tap on an entry raises the
 * event name stored on it and then asks for the menu to close. Entry labels stay empty until
 * setLang has run.
 */
#include "pages/Menu.h"

#include "model/LangText.h"
#include "model/Model.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Picture.h"
#include "platform/controls/SwipeAI.h"
#include "platform/controls/TextField.h"
#include "platform/scene/AccessibleTree.h"

#include <QLinearGradient>

using platform::Clip;

namespace {
const QColor ink(236, 240, 250);
}

Menu::Menu(Clip* parent) : Clip(parent, QStringLiteral("myMenu")) {
    setY(731);
    // The sliding panel: a dark glass strip with three entries, hidden below the bottom edge.
    menuContent = new Clip(this, QStringLiteral("menuContent"));
    // The panel's top edge stands at 731 + 119 - 6 = 844 when hidden and at 731 - 61 - 6 = 664
    // when open. menuHideState is not set here, so it must already say hidden for the first
    // openMenu to act.
    menuContent->setY(yHide);
    QLinearGradient glass(0, -6, 0, 90);
    glass.setColorAt(0, QColor(40, 48, 78, 245));
    glass.setColorAt(1, QColor(18, 22, 40, 250));
    auto* panel = new platform::Panel(menuContent, QStringLiteral("panel"),
                                      QRectF(12, -6, 456, 240), glass, 22);
    panel->setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The centres are 152 apart and each hit area is 140 wide, so 12 units between neighbours
    // belong to neither.
    btnSettMenu = makeEntry(QStringLiteral("btnSettMenu"), 88, QStringLiteral("settings"));
    btnInfoMenu = makeEntry(QStringLiteral("btnInfoMenu"), 240, QStringLiteral("info"));
    btnEsciMenu = makeEntry(QStringLiteral("btnEsciMenu"), 392, QStringLiteral("exit"));
    btnSettMenu->setProperty("event", "settEvent");
    btnInfoMenu->setProperty("event", "infoEvent");
    btnEsciMenu->setProperty("event", "exitApplicationEvent");
    for (Clip* entry : {btnSettMenu, btnInfoMenu, btnEsciMenu}) {
        entry->on("click", this, &Menu::onEntry);
        entry->setAccessible({.role = QAccessible::Button,
                              .name = [entry] { return platform::AccessibleTree::lineOf(*entry); },
                              .leaf = true});
    }

    // The handle: a slim grip centred on the menu's top edge, easy to hit.
    btnMenu = new Clip(this, QStringLiteral("btnMenu"));
    btnMenu->setPos(240, 35);
    new platform::Panel(btnMenu, QStringLiteral("grip"), QRectF(-28, -3, 56, 6),
                        QColor(255, 255, 255, 150), 3);
    // The touch area is far larger than the 56 by 6 grip. It starts at 731 + 35 - 22 = 744, below
    // the open entries, whose areas end at 670 + 58 = 728.
    btnMenu->setHitArea(QRectF(-48, -22, 96, 44));
    btnMenu->setMouseChildren(false);
    btnMenu->on("click", this, &Menu::onButton);
    btnMenu->setAccessible({.role = QAccessible::Button, .name = LangText::named("Menu", "Menu")});
    // The grip looks like a handle: pulled up it opens the menu, pulled down it closes it.
    grip = new platform::SwipeAI(this, {btnMenu}, QStringLiteral("gripUp"), QString(),
                                 QStringLiteral("gripDown"));
    on(QStringLiteral("gripUp"), {this, "gripUp"}, [this](platform::Event&) { openMenu(); });
    on(QStringLiteral("gripDown"), {this, "gripDown"}, [this](platform::Event&) { closeMenu(); });
}

Clip* Menu::makeEntry(const QString& name, double x, const QString& icon) {
    auto* entry = new Clip(menuContent, name);
    entry->setPos(x, 0);
    entry->setHitArea(QRectF(-70, 0, 140, 58));
    entry->setMouseChildren(false);
    auto* glyph =
        new platform::Picture(entry, QStringLiteral("icon"), QStringLiteral("menu"), icon);
    glyph->setY(20);
    auto* txt = new platform::TextField(
        entry, QStringLiteral("txt"),
        {.size = 15, .color = ink, .align = Qt::AlignHCenter | Qt::AlignVCenter},
        QRectF(-70, 34, 140, 22));
    Q_UNUSED(txt);
    return entry;
}

bool Menu::menuHideState() const {
    return Model::instance().menuHideState;
}

// The state changes before the movement starts, so during the slide menuHideState already tells
// where the panel is heading.
void Menu::slide(bool show) {
    Model::instance().menuHideState = !show;
    // Entries on their way down take no more taps.
    menuContent->setMouseChildren(show);
    menuContent->tween(Prop::Y, show ? yShow : yHide, timeTween, platform::Ease::Strong);
    dispatch(show ? QStringLiteral("openMenuEvent") : QStringLiteral("closeMenuEvent"));
}

// Works in the middle of closing too: the state is already hidden, so the panel turns back up.
void Menu::openMenu() {
    if (menuHideState())
        slide(true);
}

// While the panel is still sliding up the request is dropped, not kept for later.
void Menu::closeMenu() {
    if (!menuHideState() && !menuContent->tweening(Prop::Y))
        slide(false);
}

// Turns the menu round even in mid-slide, as it skips closeMenu's check for a running movement.
void Menu::openCloseMenu() {
    slide(menuHideState());
}

void Menu::setLang(const QDomElement& node) {
    const std::pair<Clip*, const char*> entries[] = {
        {btnSettMenu, "Settings"}, {btnInfoMenu, "Info"}, {btnEsciMenu, "Exit"}};
    for (auto [entry, key] : entries)
        static_cast<platform::TextField*>(entry->child("txt"))->setText(LangText::text(node, key));
}

void Menu::onButton(platform::Event&) {
    if (menuHideState())
        openMenu();
    else
        closeMenu();
}

void Menu::onEntry(platform::Event& e) {
    const QString event = e.currentTarget->property("event").toString();
    e.currentTarget->dispatch(event);
    // If a handler of the event has already closed the menu, this does nothing and no second
    // closeMenuEvent goes out.
    closeMenu();
}
