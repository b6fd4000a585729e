#include "location/PopUpMessage.h"

PopUpMessage::PopUpMessage(platform::Clip* parent)
    : platform::Clip(parent, QStringLiteral("popUpMessage")) {
    setPos(240, 244);
    setVisible(false);
}
