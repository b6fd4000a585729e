#pragma once

#include "platform/controls/Page.h"
#include "platform/io/Clock.h"

#include <QDomElement>

#include <vector>

class LanguageRadioBtn;
namespace platform {
class FrameClip;
class SwipeAI;
} // namespace platform

// The settings' language page: "System Default" and every language of the pack in use, one
// radio button each, the pack's version in the title, and a button that asks the maker server
// for a newer pack. Choosing and updating are the controller's.
class LanguagePage : public platform::Page {
    Q_OBJECT
public:
    explicit LanguagePage(platform::Clip* parent);

    static constexpr double Xin = 0, Xout = 560;
    static constexpr double listTop = -200;
    // The window of the list, in the page's coordinates: on a taller screen it starts higher
    // with the title and reaches as far towards the bottom edge.
    static QRectF window(double deltaH = 0) {
        return QRectF(-202, listTop - deltaH, 424, 560 + 2 * deltaH);
    }

    platform::Clip* pageTitle;
    platform::Clip* backBtn;
    platform::FrameClip* updateBtn;
    platform::Clip* optionsLanguages;
    platform::Clip* maskOptions;
    platform::Clip* bg;
    std::vector<LanguageRadioBtn*> buttons;
    platform::SwipeAI* swipe;
    double slack = 0;
    bool scrolls() const override { return slack < 0; }
    void scrollToShow(const platform::Clip& button) override;
    bool isScroll = false;

    // Rebuilds the buttons; code is the language in use, whose "SystemDefault" text labels
    // the first.
    void generateLangBtns(const QString& code = QStringLiteral("en"));
    void setLang(const QDomElement& node);

protected:
    void placeEdges() override;

private:
    // Sets the list at the top of its window and its scroll range from its length.
    void placeList();
    void onListPress(platform::Event& e);
    void updateFnct();
    double yInit_ = 0;
    platform::Timer updateTurn_;
};
