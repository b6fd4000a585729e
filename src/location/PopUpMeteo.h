#pragma once

#include "platform/controls/Page.h"
#include "platform/scene/Clip.h"

#include <QDomElement>

class GetLocation;
namespace platform {
class FrameClip;
class Geolocation;
class Http;
class InputField;
class Picture;
class TextField;
} // namespace platform

// The city chooser: a pop-up centred on its origin that grows in from the left when it opens.
// The city is typed in one field (restricted to the language's characters), confirmed with OK
// or Enter, or found by GPS; a star keeps it among the favourites, through which the arrows
// step.
class PopUpMeteo : public platform::Clip, public platform::AdSlot {
    Q_OBJECT
public:
    PopUpMeteo(platform::Clip* parent, platform::Geolocation& geolocation, platform::Http& http,
               QString geocodeBase);

    QString miaLocalita;
    QString coordinates;
    bool isOpen() const { return isOpen_; }
    static constexpr double xOpen = 240, xClosed = 150;

    platform::TextField* chooseCity;
    platform::InputField* localitaLbl;
    platform::Clip* okBtn;
    platform::Clip* backBtn;
    platform::Clip* gpsBtn;
    platform::FrameClip* addRemFavBtn;
    bool isFav = false;
    platform::Clip* arrowLeft;
    platform::Clip* arrowRight;
    // The not-found notice, shown only while opened in the not-found state.
    platform::Clip* cityNotFound;
    GetLocation* getLocation;

    void apriPopUp(bool notFound = false);
    void chiudiPopUp();
    void charsetInputRestrict(const QString& charset);
    void setLang(const QDomElement& node);
    void closeGpsConnectFnct();

    void okFnct();
    void addRemFavFnct();
    // The index of the last favourite equal to the field's text, ignoring case; -1 if none.
    int isFavFnct() const;
    void alFnct();
    void arFnct();
    void cliGps();

private:
    bool isOpen_ = false;
    platform::Clip* makeButton(const QString& name, const QString& glyph, double x, double y);
    void animateTo(double scale, double x, double alpha);
    void showFav(bool fav);
    void updateStar();
    void updateArrows();
    void showFavourite(int index);
    void onLocality(platform::Event& e);

protected:
    void layOut() override;
};
