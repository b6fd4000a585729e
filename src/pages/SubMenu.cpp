/*
 * Builds a titled page with a column of radio options, one for each choice it is given, and runs
 * what follows a tap: mark the radio, let the derived class write the model, send its event,
 * leave. An option's index links its entries in radios, labels and buttons and is what choose
 * receives.
 */
#include "pages/SubMenu.h"

#include "model/LangText.h"
#include "platform/controls/Mirror.h"
#include "platform/controls/PageParts.h"
#include "platform/controls/Picture.h"
#include "platform/controls/SwipeAI.h"
#include "platform/controls/TextField.h"

using platform::Clip;

namespace {
// A pitch of 78 with rows 66 high leaves a gap of 12 between options.
constexpr double optionsTop = -190, optionPitch = 78, optionHeight = 66;
constexpr double left = -192, width = 404;
} // namespace

SubMenu::SubMenu(Clip* parent, const QString& name, const QString& optionsName,
                 const std::vector<std::pair<QString, QString>>& choices)
    : platform::Page(parent, name, Axis::X, Xout, Xin, false) {
    platform::PageParts::backdrop(this, QRectF(-280, -760, 560, 1520));
    pageTitle = platform::PageParts::title(this, 10);
    backBtn = platform::PageParts::backButton(this, -190, LangText::named("Back", "Back"));
    backBtn->on(QStringLiteral("click"), {this, "back"}, [this](platform::Event&) { esci(); });
    options = new Clip(this, optionsName);
    options->setPos(left, optionsTop);
    // For the second option, i = 1, top is 78, the radio's centre is at 111 and the label runs
    // from 95 to 127. The radio and the label let touches through, so that the button laid over
    // the whole row gets them.
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const double top = double(i) * optionPitch;
        platform::PageParts::row(options, QStringLiteral("r%1").arg(i),
                                 QRectF(0, top, width, optionHeight));
        auto* radio = new platform::FrameClip(options, QStringLiteral("radio%1").arg(i),
                                              QStringLiteral("radio"));
        radio->setPos(34, top + optionHeight / 2);
        radio->setTouchTransparent();
        radios.push_back(radio);
        auto* label =
            new platform::TextField(options, QStringLiteral("label%1").arg(i),
                                    {.size = 18,
                                     .color = platform::PageParts::ink,
                                     .align = Qt::AlignLeft | Qt::AlignVCenter},
                                    QRectF(64, top + optionHeight / 2 - 16, width - 80, 32));
        label->setText(choices[i].second);
        label->setTouchTransparent();
        labels.push_back(label);
        auto* button = new Clip(options, choices[i].first);
        button->setHitArea(QRectF(0, top, width, optionHeight));
        // Name and state are read when asked for, so they follow a new language or choice. Frame 2
        // is the selected one, as in setRadioBtn.
        button->setAccessible({.role = QAccessible::RadioButton,
                               .name = [label] { return label->text(); },
                               .checked = [radio] { return radio->currentFrame() == 2; }});
        button->on(QStringLiteral("click"), {this, choices[i].first.toUtf8()},
                   [this, i](platform::Event&) { onChoice(int(i)); });
        buttons.push_back(button);
    }
    // The swipe and the listener below meet only through the event's name, so both strings must
    // change together.
    swipe = new platform::SwipeAI(this, {this}, QString(), QStringLiteral("closeEvent"));
    on(QStringLiteral("closeEvent"), {this, "close"}, [this](platform::Event&) { esci(); });
    // Every press on the sub-menu is its own: the settings page behind sees none.
    setHitArea(QRectF(-280, -760, 560, 1520));
    // placeEdges moves the title, the back button and the options, so all three must be built
    // before a margin is set.
    setMargin(0);
}

void SubMenu::placeEdges() {
    pageTitle->setY(-298 - deltaH);
    backBtn->setY(-300 - deltaH);
    options->setY(optionsTop - deltaH); // the options keep their place under the title
}

// Only the option column is mirrored, within its own width; the title and the back button stay
// where they are.
void SubMenu::setRightToLeft(bool rightToLeft) {
    platform::Mirror::layOut(options, width, rightToLeft);
}

// An index that matches no option, such as -1, leaves every radio on frame 1. The counter is cast
// to int so that -1 is compared as a signed number.
void SubMenu::setRadioBtn(int index) {
    for (std::size_t i = 0; i < radios.size(); ++i)
        radios[i]->gotoAndStop(int(i) == index ? 2 : 1);
}

// The model is written before the event goes out, so a listener finds the new value there. Tapping
// the option already selected goes the same way: it is written and reported again, and the page
// closes.
void SubMenu::onChoice(int index) {
    setRadioBtn(index);
    choose(index);
    dispatch(choiceEvent());
    esci();
}
