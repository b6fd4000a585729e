#include "pages/Menu.h"

#include "platform/Panel.h"

Menu::Menu(platform::Clip* parent) : platform::Clip(parent, QStringLiteral("myMenu")) {
    setY(731);
    // The handle: a slim grip centred above the menu's top edge.
    btnMenu = new platform::Clip(this, QStringLiteral("btnMenu"));
    btnMenu->setPos(240, 35);
    auto* grip = new platform::Panel(btnMenu, QStringLiteral("grip"), QRectF(-28, -3, 56, 6),
                                     QColor(255, 255, 255, 150), 3);
    grip->setHitArea(QRectF(-40, -20, 80, 40));
}
