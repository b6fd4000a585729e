#include "location/PopUpMeteo.h"

PopUpMeteo::PopUpMeteo(platform::Clip* parent)
    : platform::Clip(parent, QStringLiteral("popUpMeteo")) {
    setPos(240, 244);
    setVisible(false);
}
