/*
 * Looks up the app's widgets by their paths in the display tree and hands them to a test as typed
 * pointers, gathered in one struct. A lookup that fails ends the process, so a test that gets the
 * struct back can use its pointers without null checks. The struct owns nothing.
 */
#include "support/Screens.h"

#include "ads/AdMobExample.h"
#include "app/tovrinmain.h"
#include "home/OrologioBG.h"
#include "lang/LanguagePage.h"
#include "location/PopUpMessage.h"
#include "location/PopUpMeteo.h"
#include "pages/InfoPage.h"
#include "pages/Menu.h"
#include "pages/SettingPage.h"
#include "pages/Tutorial.h"
#include "photo/Camera.h"
#include "platform/controls/TextField.h"
#include "server/BtnSocMetShow.h"
#include "server/Php_comm.h"
#include "server/Php_doc.h"
#include "server/SocialMeteo.h"
#include "weather/ForecastDaily.h"

#include <QtGlobal>

namespace {

// A path that finds nothing and a widget of another type both give null from the cast, so one
// check covers the two.
template <class T> T* at(const tovrinmain* app, const char* path) {
    T* found = dynamic_cast<T*>(app->find(QString::fromLatin1(path)));
    if (!found)
        qFatal("no screen at %s", path); // the tree changed under the tests: say where
    return found;
}

} // namespace

Screens screens(const tovrinmain* app) {
    // Designated initialisers must keep the order of the struct's fields. A field left out here
    // would be null without passing through the check in at().
    return {.bg = at<OrologioBG>(app, "bg"),
            .bg_fake = at<platform::Clip>(app, "bg_fake"),
            .myMenu = at<Menu>(app, "myMenu"),
            .popUpMeteo = at<PopUpMeteo>(app, "popUpMeteo"),
            .popUpMessage = at<PopUpMessage>(app, "popUpMessage"),
            .tutorial = at<Tutorial>(app, "tutorial"),
            .socialMeteo = at<SocialMeteo>(app, "socialMeteo"),
            .btnSocMedShow = at<BtnSocMetShow>(app, "btnSocMedShow"),
            .settingPage = at<SettingPage>(app, "settingPage"),
            .languagePage = at<LanguagePage>(app, "settingPage/languagePage"),
            .infoPage = at<InfoPage>(app, "infoPage"),
            .camera = at<Camera>(app, "camera"),
            .forecastDaily = at<ForecastDaily>(app, "forecastDaily"),
            .adMob = at<AdMobExample>(app, "adMob"),
            .bgBannerEver = at<platform::Clip>(app, "bgBannerEver"),
            .console1 = at<platform::TextField>(app, "console1"),
            .pick0 = at<platform::Clip>(app, "pick0"),
            .pick1 = at<platform::Clip>(app, "pick1"),
            .php_comm = at<Php_comm>(app, "php_comm"),
            .php_doc = at<Php_doc>(app, "php_doc")};
}
