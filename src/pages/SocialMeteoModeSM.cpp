/*
 * Ties the three options of the start-mode sub-menu to the model. setMeteoMode reads the stored
 * mode and marks its radio; choose writes the mode of a tapped option back, and SubMenu then
 * reports the change and leaves.
 */
#include "pages/SocialMeteoModeSM.h"

#include "model/LangText.h"
#include "model/Model.h"
#include "platform/controls/PageParts.h"
#include "platform/controls/TextField.h"

SocialMeteoModeSM::SocialMeteoModeSM(platform::Clip* parent)
    : SubMenu(parent, QStringLiteral("socialMeteoModeSM"), QStringLiteral("optionSMM"),
              {{QStringLiteral("asBtn"), QStringLiteral("Always show on start")},
               {QStringLiteral("ahBtn"), QStringLiteral("Always hide on start")},
               {QStringLiteral("lcBtn"), QStringLiteral("Last choice on close")}}) {
    // These names point at clips the base constructor has already built, in the order of the
    // choices passed above. choose relies on the same order: 0 is show, 1 is hide, 2 is last.
    optionSMM = options;
    asBtn = buttons[0];
    ahBtn = buttons[1];
    lcBtn = buttons[2];
    asos = labels[0];
    ahos = labels[1];
    lcoc = labels[2];
    platform::PageParts::titleText(pageTitle)->setText(QStringLiteral("Social weather"));
    // SubMenu's constructor cannot make this call, as the method is still pure virtual there.
    setMeteoMode();
}

void SocialMeteoModeSM::setMeteoMode() {
    const Model& m = Model::instance();
    const auto it = m.socialMeteoModeObjs.find(m.socialMeteoStartMode);
    // No radio has index -1, so an unknown mode clears them all.
    setRadioBtn(it == m.socialMeteoModeObjs.end() ? -1 : it->value);
}

// The index is not checked against the table and must be 0, 1 or 2.
void SocialMeteoModeSM::choose(int index) {
    Model& m = Model::instance();
    static const char* const modes[] = {"show", "hide", "last"};
    m.socialMeteoStartMode = QString::fromLatin1(modes[index]);
    // Show and hide also overwrite the remembered state; last leaves it alone, so picking show and
    // then last keeps "true".
    if (index == 0)
        m.socialMeteoLast = QStringLiteral("true");
    else if (index == 1)
        m.socialMeteoLast = QStringLiteral("false");
}

void SocialMeteoModeSM::setLang(const QDomElement& node) {
    const std::pair<platform::TextField*, const char*> texts[] = {
        {platform::PageParts::titleText(pageTitle), "SocialMeteoMode"},
        {asos, "AlwaysShowOnStart"},
        {ahos, "AlwaysHideOnStrart"},
        {lcoc, "LastChoiceOnClose"},
    };
    // A text the language lacks leaves the field as it was.
    for (const auto& [field, key] : texts) {
        const QString t = LangText::text(node, QString::fromLatin1(key));
        if (!t.isEmpty())
            platform::PageParts::fitText(
                field, t, field == platform::PageParts::titleText(pageTitle) ? 26 : 18);
    }
}
