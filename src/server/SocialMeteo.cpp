#include "server/SocialMeteo.h"

SocialMeteo::SocialMeteo(platform::Clip* parent)
    : platform::Clip(parent, QStringLiteral("socialMeteo")) {
    setY(openY);
}

void SocialMeteo::setOpenY(double y) {
    openY = y;
    setY(y);
}
