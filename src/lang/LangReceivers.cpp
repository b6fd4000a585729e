/*
 * Passes one language change through the slots in a fixed sequence, skipping the empty ones.
 */
#include "lang/LangReceivers.h"

void LangReceivers::handOver(const QDomElement& node, const QString& code,
                             const QString& charset) const {
    auto give = [&node](const NodeSlot& slot) {
        if (slot)
            slot(node);
    };
    give(tutorial);
    if (cityChooserCharset)
        cityChooserCharset(charset);
    give(dayOfWeek);
    if (clockFace)
        clockFace();
    if (dateIndicator)
        dateIndicator();
    give(socialList);
    give(settingPage);
    give(menu);
    give(photoPage);
    // Both slots are tested before the readiness call, because calling an empty std::function
    // throws.
    if (photoOverlay && photoOverlayReady && photoOverlayReady())
        photoOverlay();
    give(cityChooser);
    give(forecastPage);
    if (languageButtons)
        languageButtons(code);
    give(infoPage);
}
