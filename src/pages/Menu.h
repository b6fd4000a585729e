#pragma once

#include "platform/scene/Clip.h"

#include <QDomElement>

namespace platform {
class SwipeAI;
class TextField;
} // namespace platform

// The slide-up menu at the bottom of the home screen: settings, information, exit. It slides
// up into view and down out of it; its entries only raise events for the controller.
class Menu : public platform::Clip {
    Q_OBJECT
public:
    explicit Menu(platform::Clip* parent);

    platform::Clip* btnMenu;
    platform::Clip* menuContent;
    platform::Clip* btnSettMenu;
    platform::Clip* btnInfoMenu;
    platform::Clip* btnEsciMenu;
    platform::SwipeAI* grip;
    static constexpr double yHide = 119;
    static constexpr double yShow = -61;
    static constexpr double timeTween = 0.45;
    bool menuHideState() const;

    void openMenu();
    void closeMenu();
    void openCloseMenu();
    void setLang(const QDomElement& node);

private:
    platform::Clip* makeEntry(const QString& name, double x, const QString& icon);
    void slide(bool show);
    void onEntry(platform::Event& e);
    void onButton(platform::Event& e);
};
