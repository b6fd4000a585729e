/*
 * Lets the user pick one of two weather services, using the button's index as its place in Model's
 * meteoServices. Choosing writes the code to meteoService, and setMeteoMode reads it back to light
 * the matching radio.
 */
#include "pages/MeteoServiceSM.h"

#include "model/LangText.h"
#include "model/Model.h"
#include "platform/controls/PageParts.h"
#include "platform/controls/TextField.h"

MeteoServiceSM::MeteoServiceSM(platform::Clip* parent)
    : SubMenu(parent, QStringLiteral("meteoServiceSM"), QStringLiteral("optionMS"),
              {{QStringLiteral("wwolBtn"), QStringLiteral("World Weather Online")},
               {QStringLiteral("owmBtn"), QStringLiteral("Open Weather Map")}}) {
    // The button order must match meteoServices: index 0 is World Weather Online, 1 is Open
    // Weather Map.
    optionMS = options;
    wwolBtn = buttons[0];
    owmBtn = buttons[1];
    platform::PageParts::titleText(pageTitle)->setText(QStringLiteral("Weather service"));
    setMeteoMode();
}

void MeteoServiceSM::setMeteoMode() {
    const Model& m = Model::instance();
    setRadioBtn(m.meteoService == m.meteoServices.value(1) ? 1 : 0);
}

void MeteoServiceSM::choose(int index) {
    Model& m = Model::instance();
    m.meteoService = m.meteoServices.value(index);
}

void MeteoServiceSM::setLang(const QDomElement& node) {
    const QString t = LangText::text(node, QStringLiteral("WeatherService"));
    if (!t.isEmpty())
        platform::PageParts::setTitle(pageTitle, t);
}
