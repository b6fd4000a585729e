#pragma once

#include "platform/controls/Page.h"

#include <QDomElement>
#include <QStringList>

#include <vector>

namespace platform {
class FrameClip;
class SwipeAI;
class TextField;
} // namespace platform

// What the two sub-menus of the settings share: a page over the settings page with a title, a
// back button, a right swipe that closes it, and a column of options with radio buttons. A
// choice selects its radio, is written by the sub-menu, reported, and the sub-menu leaves.
class SubMenu : public platform::Page {
    Q_OBJECT
public:
    static constexpr double Xin = 0, Xout = 560;

    platform::Clip* pageTitle;
    platform::Clip* backBtn;
    platform::Clip* options;
    std::vector<platform::FrameClip*> radios;
    std::vector<platform::Clip*> buttons;
    std::vector<platform::TextField*> labels;
    platform::SwipeAI* swipe;

    // Lays the choices out from the right, for a language written that way.
    void setRightToLeft(bool rightToLeft);
    // Selects the radio of an option, and only that one.
    void setRadioBtn(int index);
    virtual void setMeteoMode() = 0;

protected:
    // names: the option clip, then for each option its button's name and label.
    SubMenu(platform::Clip* parent, const QString& name, const QString& optionsName,
            const std::vector<std::pair<QString, QString>>& choices);
    // Writes the option's values into the model; the event follows.
    virtual void choose(int index) = 0;
    virtual QString choiceEvent() const = 0;
    void placeEdges() override;

private:
    void onChoice(int index);
};
