/*
 * Builds a page with a column of radio buttons taken from the pack in the model, and keeps its
 * title, version line and marks up to date. The constructor makes the fixed parts and a first set
 * of buttons; generateLangBtns replaces that set, while setLang only rewrites texts on what is
 * already there. Both a rebuild and a change of the page's edges end in placeList, which works out
 * slack, and dragging and scrollToShow take their range from it. The page changes no language
 * itself: an update request leaves as an event.
 */
#include "lang/LanguagePage.h"

#include "lang/LangPack.h"
#include "lang/LanguageRadioBtn.h"
#include "model/LangText.h"
#include "model/Model.h"
#include "platform/controls/Mirror.h"
#include "platform/controls/PageParts.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Picture.h"
#include "platform/controls/SwipeAI.h"
#include "platform/controls/TextField.h"
#include "platform/scene/AccessibleTree.h"
#include "platform/scene/Stage.h"

using platform::Clip;
using platform::Event;

namespace {
constexpr double listLeft = -192;
constexpr double scrollTolerance = 5;
} // namespace

LanguagePage::LanguagePage(Clip* parent)
    : platform::Page(parent, QStringLiteral("languagePage"), Axis::X, Xout, Xin, false),
      updateTurn_(stage().clock(), 1000) {
    bg = platform::PageParts::backdrop(this, QRectF(-280, -760, 560, 1520));
    pageTitle = platform::PageParts::title(this, 10);
    platform::PageParts::setTitle(pageTitle, QStringLiteral("Language"));
    auto* version = new platform::TextField(
        pageTitle, QStringLiteral("version"),
        {.size = 14, .color = platform::PageParts::soft, .align = Qt::AlignCenter},
        QRectF(-150, 20, 300, 22));
    version->setTouchTransparent();
    backBtn = platform::PageParts::backButton(this, -190, LangText::named("Back", "Back"));
    backBtn->on(QStringLiteral("click"), {this, "back"}, [this](Event&) { esci(); });
    updateBtn = new platform::FrameClip(this, QStringLiteral("updateBtn"),
                                        QStringLiteral("forecastRefresh"));
    updateBtn->setX(206);
    updateBtn->setMouseChildren(false);
    updateBtn->on(QStringLiteral("click"), {this, "update"}, [this](Event&) { updateFnct(); });
    updateBtn->setAccessible({.role = QAccessible::Button,
                              .name = LangText::named("UpdateLanguage", "Update the languages")});
    // Ends the turn by time alone, whether or not a newer pack has arrived by then.
    updateTurn_.onTimeout = [this] { updateBtn->gotoAndStop(1); };

    auto* mask = new platform::Panel(this, QStringLiteral("maskOptions"), window());
    mask->setFlag(ItemClipsChildrenToShape);
    // The mask only clips; the list inside it must still receive presses.
    mask->setTouchTransparent();
    mask->setMouseChildren(true);
    maskOptions = mask;
    optionsLanguages = new Clip(maskOptions, QStringLiteral("optionsLanguages"));
    optionsLanguages->setPos(listLeft, listTop);
    optionsLanguages->on(QStringLiteral("press"), this, &LanguagePage::onListPress);

    swipe = new platform::SwipeAI(this, {this}, QString(), QStringLiteral("closeEvent"));
    on(QStringLiteral("closeEvent"), {this, "close"}, [this](Event&) { esci(); });
    // Every press on the page is its own: the settings behind it see none.
    setHitArea(QRectF(-280, -760, 560, 1520));
    setMargin(0);
    generateLangBtns();
}

// With deltaH 50 the title row moves from -300 to -350 and the window runs from -250 to 410
// instead of -200 to 360. The list comes last because its range depends on the new window.
void LanguagePage::placeEdges() {
    pageTitle->setY(-300 - deltaH);
    backBtn->setY(-300 - deltaH);
    updateBtn->setY(-300 - deltaH);
    static_cast<platform::Panel*>(maskOptions)->setRect(window(deltaH));
    placeList();
}

// Slack is the room left under the list, less a margin of 60; below zero it is how far the list
// may move up. At deltaH 0, 8 buttons give 560 - 480 - 60 = 20 and stay put, while 10 give -100
// and scroll. The list goes back to the top each time, so a rebuild loses the scroll position.
void LanguagePage::placeList() {
    const double height = double(buttons.size()) * LanguageRadioBtn::height;
    slack = window(deltaH).height() - height - 60;
    optionsLanguages->setHitArea(QRectF(0, 0, LanguageRadioBtn::width, height));
    optionsLanguages->setY(window(deltaH).top());
}

void LanguagePage::generateLangBtns(const QString& code) {
    // Rebuilt from inside a button's own tap: the old ones go once that has returned.
    for (LanguageRadioBtn* b : buttons) {
        // The old buttons outlive this call, so they are hidden and give up their names, which the
        // new ones use again.
        b->setVisible(false);
        b->setName(QString());
        b->deleteLater();
    }
    buttons.clear();
    const Model& m = Model::instance();
    const QString systemDefault = LangText::text(LangPack::languageNode(m.localLangPack, code),
                                                 QStringLiteral("SystemDefault"));
    // The row comes from the count before the button is added, giving 0, 60, 120, so push_back has
    // to stay last. The mark follows the choice in lang, not currLang: with "default" chosen, the
    // first button is marked whatever language is showing.
    auto add = [this, &m](const QString& val, const QString& label) {
        auto* b = new LanguageRadioBtn(optionsLanguages, val, label);
        b->setY(double(buttons.size()) * LanguageRadioBtn::height);
        b->checkThis(m.lang);
        platform::Mirror::layOut(b, LanguageRadioBtn::width,
                                 platform::Mirror::isRightToLeft(m.currLang));
        buttons.push_back(b);
    };
    add(QStringLiteral("default"),
        systemDefault.isEmpty() ? QStringLiteral("System Default") : systemDefault);
    // The list is in the pack's header, so it also names languages whose own nodes have not been
    // read. Without a list only the default button remains.
    const QDomElement list =
        LangPack::languages(m.localLangPack).firstChildElement(QStringLiteral("list"));
    for (QDomElement l = list.firstChildElement(QStringLiteral("lang")); !l.isNull();
         l = l.nextSiblingElement(QStringLiteral("lang"))) {
        const QString langCode = l.firstChildElement(QStringLiteral("code")).text().trimmed();
        if (!langCode.isEmpty())
            add(langCode, l.firstChildElement(QStringLiteral("label")).text().trimmed());
    }
    placeList();
}

void LanguagePage::scrollToShow(const Clip& button) {
    if (scrolls())
        platform::AccessibleTree::scrollListToShow(*optionsLanguages, window(deltaH),
                                                   window(deltaH).top() + slack,
                                                   window(deltaH).top(), button);
}

void LanguagePage::onListPress(Event&) {
    // A list that fits its window does not move.
    if (slack >= 0)
        return;
    yInit_ = optionsLanguages->y();
    const double top = window(deltaH).top();
    // Zero width keeps the drag vertical. With top -200 and slack -100, y may run from -300 to
    // -200; the height is positive only because a list that fits has already returned.
    stage().startDrag(optionsLanguages, QRectF(listLeft, top + slack, 0, -slack));
    stage().addReleaseListener({this, "scroll"}, [this](QPointF) {
        stage().removeReleaseListener({this, "scroll"});
        stage().stopDrag();
        isScroll = std::abs(optionsLanguages->y() - yInit_) > scrollTolerance;
    });
}

void LanguagePage::updateFnct() {
    // One turn of the arrows says the question has gone out.
    updateBtn->gotoAndPlay(2);
    // A second tap during the turn starts the full time again.
    updateTurn_.stop();
    updateTurn_.start();
    dispatch(QStringLiteral("updateLanguageEvent"));
    Model::instance().vibra(50);
}

void LanguagePage::setLang(const QDomElement& node) {
    const QString title = LangText::text(node, QStringLiteral("Language"));
    if (!title.isEmpty())
        platform::PageParts::setTitle(pageTitle, title);
    const QString version = LangText::text(node, QStringLiteral("Version"));
    // Found by the name given in the constructor; the cast is unchecked, so name and type must
    // stay in step.
    static_cast<platform::TextField*>(pageTitle->child(QStringLiteral("version")))
        ->setText((version.isEmpty() ? QStringLiteral("Version") : version) + QStringLiteral(": ") +
                  QString::number(Model::instance().langDocVersion));
    // Only the first button's label depends on the language shown; the others keep the labels from
    // the pack's list.
    if (!buttons.empty()) {
        const QString systemDefault = LangText::text(node, QStringLiteral("SystemDefault"));
        if (!systemDefault.isEmpty())
            buttons.front()->languageLabel->setText(systemDefault);
    }
}
