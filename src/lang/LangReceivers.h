#pragma once

#include <QDomElement>
#include <QString>

#include <functional>

// Everything that shows language texts, in the order it is given a new language. The
// controller fills a slot when it builds the widget behind it; an empty slot is passed over,
// so a widget that does not exist yet simply takes its turn once it does. The order lives here
// and nowhere else.
struct LangReceivers {
    using NodeSlot = std::function<void(const QDomElement& node)>;

    NodeSlot tutorial;                                      // setXmlLang
    std::function<void(const QString&)> cityChooserCharset; // charsetInputRestrict
    NodeSlot dayOfWeek;                                     // the clock face's weekday indicator
    std::function<void()> clockFace;                        // reads currLang itself
    std::function<void()> dateIndicator;                    // reads currLang itself
    NodeSlot socialList;
    NodeSlot settingPage;
    NodeSlot menu;
    NodeSlot photoPage;
    // Redrawn only once a reading has been rendered and the forecast page holds a current
    // condition; both must be set.
    std::function<bool()> photoOverlayReady;
    std::function<void()> photoOverlay;
    NodeSlot cityChooser;
    NodeSlot forecastPage;
    std::function<void(const QString& code)> languageButtons; // generateLangBtns
    NodeSlot infoPage;

    // Gives every filled slot its part, in the order above.
    void handOver(const QDomElement& node, const QString& code, const QString& charset) const;
};
