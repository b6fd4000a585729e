#pragma once

#include "platform/Clip.h"
#include "platform/Page.h"

// The city chooser: a pop-up centred on its origin that grows in from the left when it opens
// and shrinks away when it closes. Its content (the text field, the favourites, GPS) is built
// with the city chooser itself.
class PopUpMeteo : public platform::Clip, public platform::AdSlot {
    Q_OBJECT
public:
    explicit PopUpMeteo(platform::Clip* parent);

    QString miaLocalita;
    QString coordinates;
    bool isOpen = false;
    // The not-found notice, shown only while opened in the not-found state.
    platform::Clip* cityNotFound;
    static constexpr double xOpen = 240, xClosed = 150;

    void apriPopUp(bool notFound = false);
    void chiudiPopUp();

private:
    void animateTo(double scale, double x, double alpha);
};
