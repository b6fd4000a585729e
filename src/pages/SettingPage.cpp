/*
 * Builds the settings page and routes what happens on it: taps and swipes reach the page as named
 * events, which open a sub-menu or the language page, or start the exit through esci. One margin,
 * deltaH, places the title, the back button and the options window, and is handed on to the pages
 * that slide over this one. Leaving and arriving switch the option rows off and on through
 * exitMode.
 */
#include "pages/SettingPage.h"

#include "model/LangText.h"
#include "pages/MeteoServiceSM.h"
#include "pages/OptionsSettings.h"
#include "pages/SocialMeteoModeSM.h"
#include "platform/controls/Mirror.h"
#include "platform/controls/PageParts.h"
#include "platform/controls/Panel.h"
#include "platform/controls/SwipeAI.h"
#include "platform/controls/TextField.h"

using platform::Event;

SettingPage::SettingPage(platform::Clip* parent)
    : platform::Page(parent, QStringLiteral("settingPage"), Axis::X, Xout, Xin) {
    setY(400);
    // The page covers the screen, margins included, and takes every touch that falls on it.
    bg = platform::PageParts::backdrop(this, QRectF(-280, -760, 560, 1520));
    pageTitle = platform::PageParts::title(this, 10);
    platform::PageParts::titleText(pageTitle)->setText(QStringLiteral("Settings"));
    backBtn = platform::PageParts::backButton(this, -190, LangText::named("Back", "Back"));
    backBtn->on(QStringLiteral("click"), {this, "back"}, [this](Event&) { esci(); });

    // The panel clips the options to the window's shape. It takes no touch itself but lets its
    // children take theirs, so the rows stay tappable through it.
    auto* mask = new platform::Panel(this, QStringLiteral("maskOptions"), optionsWindow());
    mask->setFlag(ItemClipsChildrenToShape);
    mask->setTouchTransparent();
    mask->setMouseChildren(true);
    maskOptions = mask;
    optionsSettings = new OptionsSettings(maskOptions, optionsWindow());

    // Built after the options: later siblings stack on top, so the sub-menus cover them.
    meteoServiceSM = new MeteoServiceSM(this);
    socialMeteoModeSM = new SocialMeteoModeSM(this);
    swipe =
        new platform::SwipeAI(this, {bg, optionsSettings}, QString(), QStringLiteral("closePage"));

    on(QStringLiteral("closePage"), {this, "close"}, [this](Event&) { esci(); });
    on(QStringLiteral("meteoServiceMenuEvent"), {this, "ms"},
       [this](Event&) { meteoServiceSM->entra(); });
    on(QStringLiteral("socialMeteoModeMenuEvent"), {this, "smm"},
       [this](Event&) { socialMeteoModeSM->entra(); });
    // Until setLanguagePage has run there is no page to open, and the tap does nothing.
    on(QStringLiteral("languageBtnEvent"), {this, "lang"}, [this](Event&) {
        if (languagePage)
            languagePage->entra();
    });
    // These come from the options on this page; the page leaves before the controller acts.
    for (const char* name : {"changeCityMenuBtnEvent", "reloadTutorialEvent"})
        on(QString::fromLatin1(name), {this, name}, [this](Event&) { esci(); });
    // Last, because placeEdges uses the title, the window, the options and both sub-menus without
    // checking that they exist.
    setMargin(0);
}

// The window grows at both ends: with deltaH 50 its top goes from -228 to -278 and its bottom from
// 372 to 422. The options get the same rectangle as the mask, so that their scrolling ends where
// the visible part does.
void SettingPage::placeEdges() {
    pageTitle->setY(-300 - deltaH);
    backBtn->setY(-300 - deltaH);
    static_cast<platform::Panel*>(maskOptions)->setRect(optionsWindow(deltaH));
    optionsSettings->updateDeltaScroll(optionsWindow(deltaH));
    meteoServiceSM->setMargin(deltaH);
    socialMeteoModeSM->setMargin(deltaH);
    if (languagePage)
        languagePage->setMargin(deltaH);
}

void SettingPage::setLang(const QDomElement& node) {
    const QString title = LangText::text(node, QStringLiteral("Settings"));
    if (!title.isEmpty())
        platform::PageParts::setTitle(pageTitle, title);
    optionsSettings->setLang(node);
    socialMeteoModeSM->setLang(node);
    meteoServiceSM->setLang(node);
    for (SubMenu* sub :
         {static_cast<SubMenu*>(socialMeteoModeSM), static_cast<SubMenu*>(meteoServiceSM)})
        sub->setRightToLeft(platform::Mirror::isRightToLeft(node.tagName()));
}

// The page arrives after construction, so the edges are placed again to give it the current
// margin. This also puts the options back at the top of their window.
void SettingPage::setLanguagePage(platform::Page* page) {
    languagePage = page;
    placeEdges();
}

void SettingPage::entra() {
    optionsSettings->settle();
    Page::entra();
}

// The event goes out on every exit, whether or not an option was changed.
void SettingPage::leaving() {
    optionsSettings->exitMode = true;
    dispatch(QStringLiteral("controlChangeMeteoServiceEvent"));
}

// Rows that leaving switched off ignore taps until this runs.
void SettingPage::arrived() {
    optionsSettings->exitMode = false;
}
