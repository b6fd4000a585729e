#pragma once

#include "pages/SubMenu.h"

// The weather-service sub-menu: World Weather Online or Open Weather Map.
class MeteoServiceSM : public SubMenu {
    Q_OBJECT
public:
    explicit MeteoServiceSM(platform::Clip* parent);

    platform::Clip* optionMS;
    platform::Clip* wwolBtn;
    platform::Clip* owmBtn;

    // The radio of meteoService: World Weather Online for anything but the second code.
    void setMeteoMode() override;
    void setLang(const QDomElement& node);

protected:
    void choose(int index) override;
    QString choiceEvent() const override { return QStringLiteral("changeServiceBtnEvent"); }
};
