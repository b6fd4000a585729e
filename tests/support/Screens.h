#pragma once

class AdMobExample;
class BtnSocMetShow;
class Camera;
class ForecastDaily;
class InfoPage;
class LanguagePage;
class Menu;
class OrologioBG;
class Php_comm;
class Php_doc;
class PopUpMessage;
class PopUpMeteo;
class SettingPage;
class SocialMeteo;
class Tutorial;
class tovrinmain;
namespace platform {
class Clip;
class TextField;
} // namespace platform

// The app's screens as tests reach them: found by their names in the display tree, as a
// script's @paths find them, so that a test leans on what the user sees and not on how the
// controller keeps its widgets.
struct Screens {
    OrologioBG* bg;
    platform::Clip* bg_fake;
    Menu* myMenu;
    PopUpMeteo* popUpMeteo;
    PopUpMessage* popUpMessage;
    Tutorial* tutorial;
    SocialMeteo* socialMeteo;
    BtnSocMetShow* btnSocMedShow;
    SettingPage* settingPage;
    LanguagePage* languagePage;
    InfoPage* infoPage;
    Camera* camera;
    ForecastDaily* forecastDaily;
    AdMobExample* adMob;
    platform::Clip* bgBannerEver;
    platform::TextField* console1;
    platform::Clip* pick0;
    platform::Clip* pick1;
    Php_comm* php_comm;
    Php_doc* php_doc;
};

Screens screens(const tovrinmain* app);
