#pragma once

#include "platform/controls/Page.h"
#include "platform/io/Http.h"

#include <QDomElement>

namespace platform {
class SwipeAI;
class TextField;
} // namespace platform

// The information page: slides in from the right, like the settings page. It says who made
// the app and which version it is, shows the built-in banner of the maker's companion app and,
// once it has come, the maker's remote banner.
class InfoPage : public platform::Page {
    Q_OBJECT
public:
    // banner: the banner service's base address; companionApp: the companion app's store page.
    InfoPage(platform::Clip* parent, platform::Http& http, QString bannerBase,
             QString companionApp);
    static constexpr double time = 0.55;
    static constexpr double Xin = 230, Xout = 790;

    platform::Clip* pageTitle;
    platform::TextField* thisApp;
    platform::TextField* versionTxt;
    platform::Clip* backBtn;
    platform::Clip* bannerDef;
    platform::Clip* bannerCont;
    platform::Clip* logo;
    platform::SwipeAI* swipe;

    void setLang(const QDomElement& node);
    // Asks for the remote banner, once per run.
    void getBanner();
    QUrl bannerUrl() const;
    // "Version", the number and the label as the line shows them.
    static QString versionLine(const QString& versionWord, int number, const QString& label);

protected:
    void placeEdges() override;

private:
    void onBanner(const QByteArray& body);

    platform::HttpRequest loader_;
    QString bannerBase_, companionApp_;
    bool bannerAsked_ = false;
};
