#pragma once

#include "pages/SubMenu.h"

// The social panel's start-mode sub-menu: always show it, always hide it, or as last left.
class SocialMeteoModeSM : public SubMenu {
    Q_OBJECT
public:
    explicit SocialMeteoModeSM(platform::Clip* parent);

    platform::Clip* optionSMM;
    platform::Clip *asBtn, *ahBtn, *lcBtn;
    platform::TextField *asos, *ahos, *lcoc;

    // The radio of socialMeteoStartMode; a mode the model does not know marks none.
    void setMeteoMode() override;
    void setLang(const QDomElement& node);

protected:
    void choose(int index) override;
    QString choiceEvent() const override { return QStringLiteral("rewriteSMMEvent"); }
};
