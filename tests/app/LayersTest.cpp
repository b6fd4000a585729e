/*
 * Checks that with one layer open over the home screen, a swipe or a key acts on that layer alone.
 * A table gives for each layer how to open it, how to tell that it is open and which inputs must
 * close it. The test crosses the nine layers with the six inputs and builds a fresh app for each
 * of the 54 pairs. After the input it compares the layer with its closing set, then asks every
 * other layer whether it is open.
 */
#include "home/OrologioBG.h"
#include "lang/LanguagePage.h"
#include "location/PopUpMessage.h"
#include "location/PopUpMeteo.h"
#include "pages/InfoPage.h"
#include "pages/Menu.h"
#include "pages/SettingPage.h"
#include "pages/SocialMeteoModeSM.h"
#include "photo/Camera.h"
#include "support/AppFixture.h"
#include "support/Screens.h"
#include "weather/ForecastDaily.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using platform::Key;

namespace {

enum class Input { SwipeUp, SwipeRight, SwipeDown, SwipeLeft, Back, Menu };

// Indexed by the enumerator's value, so the strings must stay in the order of Input; a new
// enumerator needs its string at the same position, or the lookup runs past the array.
const char* nameOf(Input i) {
    static const char* names[] = {"up", "right", "down", "left", "Back", "Menu"};
    return names[int(i)];
}

// Everything that can lie over the home screen, and whether it is open now.
struct Layer {
    const char* name;
    std::function<void(tovrinmain&)> open;
    std::function<bool(tovrinmain&)> isOpen;
    // An input missing from this set must leave the layer open, and a key missing from it must
    // also go unconsumed.
    std::set<Input> closesOn;
    const char* under = nullptr; // the layer it was opened over, which stays
};

// The shared model's flag says hidden, so the answer is its negation. The app argument is there
// only to fit the signature of Layer::isOpen.
bool menuOpen(tovrinmain& a) {
    Q_UNUSED(a);
    return !Model::instance().menuHideState;
}

} // namespace

// With a pop-up, the menu or a page open, the home screen's gestures and keys act on that
// layer, and nothing beneath it moves.
TEST(Layers, HomeGesturesAndKeysActOnWhatIsOnTop) {
    using enum Input;
    const std::vector<Layer> layers = {
        {"chooser",
         [](tovrinmain& a) { screens(&a).popUpMeteo->apriPopUp(); },
         [](tovrinmain& a) { return screens(&a).popUpMeteo->isOpen(); },
         {Back}},
        {"message",
         [](tovrinmain& a) { screens(&a).popUpMessage->apriPopUp(); },
         [](tovrinmain& a) { return screens(&a).popUpMessage->active; },
         {Back}},
        {"menu",
         [](tovrinmain& a) { screens(&a).myMenu->openMenu(); },
         menuOpen,
         {SwipeUp, SwipeRight, SwipeDown, SwipeLeft, Back, Menu}},
        {"settings",
         [](tovrinmain& a) { screens(&a).settingPage->entra(); },
         [](tovrinmain& a) { return screens(&a).settingPage->isOpen(); },
         {SwipeRight, Back}},
        {"language",
         [](tovrinmain& a) {
             // The settings are entered first and are named as the layer beneath, so they are
             // expected to stay open when the language page closes.
             screens(&a).settingPage->entra();
             screens(&a).languagePage->entra();
         },
         [](tovrinmain& a) { return screens(&a).languagePage->isOpen(); },
         {SwipeRight, Back},
         "settings"},
        {"start mode",
         [](tovrinmain& a) {
             screens(&a).settingPage->entra();
             screens(&a).settingPage->socialMeteoModeSM->entra();
         },
         [](tovrinmain& a) { return screens(&a).settingPage->socialMeteoModeSM->isOpen(); },
         {SwipeRight, Back},
         "settings"},
        {"information",
         [](tovrinmain& a) { screens(&a).infoPage->entra(); },
         [](tovrinmain& a) { return screens(&a).infoPage->isOpen(); },
         {SwipeRight, Back}},
        {"photo",
         [](tovrinmain& a) { screens(&a).camera->access(); },
         [](tovrinmain& a) { return screens(&a).camera->isOpen(); },
         {SwipeLeft, Back}},
        // The forecast turns its pages sideways and is not on Back's list.
        {"forecast",
         [](tovrinmain& a) { screens(&a).forecastDaily->entra(-1); },
         [](tovrinmain& a) { return screens(&a).forecastDaily->isOpen(); },
         {SwipeUp}},
    };
    const QPointF from(60, 450); // the home screen's background, beside the chooser
    const std::pair<Input, QPointF> swipes[] = {{SwipeUp, {0, -200}},
                                                {SwipeRight, {200, 0}},
                                                {SwipeDown, {0, 200}},
                                                {SwipeLeft, {-200, 0}}};
    for (const Layer& layer : layers)
        for (Input input : {SwipeUp, SwipeRight, SwipeDown, SwipeLeft, Back, Menu}) {
            SCOPED_TRACE(std::string(layer.name) + ", " + nameOf(input));
            AppFixture f;
            f.clock.advance(1000);
            screens(f.app).bg->dispatch("getBannerEvent"); // the photo page may open from now on
            layer.open(*f.app);
            f.clock.advance(1000);
            // A layer that did not open ends the whole test here, since nothing could then be
            // learned from its being closed.
            ASSERT_TRUE(layer.isOpen(*f.app));
            if (input == Back || input == Menu) {
                const bool consumed = f.stage.keyDown(input == Back ? Key::Back : Key::Menu);
                // Back is not in the forecast's set, for instance, so there keyDown must return
                // false and the forecast must stay open.
                EXPECT_EQ(consumed, layer.closesOn.contains(input));
            } else {
                for (const auto& [which, by] : swipes)
                    if (which == input) {
                        f.stage.press(from);
                        f.stage.move(from + by);
                        f.stage.release(from + by);
                    }
            }
            f.clock.advance(1000);
            EXPECT_EQ(layer.isOpen(*f.app), !layer.closesOn.contains(input));
            // Nothing else is open: neither what lies beneath nor anything new.
            for (const Layer& other : layers) {
                if (&other == &layer)
                    continue;
                // under is null for a layer opened straight over the home screen, so it is tested
                // before the names are compared. With "language" on top only "settings" may be
                // open besides; with "chooser" nothing may.
                const bool stays = layer.under && std::string(other.name) == layer.under;
                EXPECT_EQ(other.isOpen(*f.app), stays) << other.name;
            }
        }
}
