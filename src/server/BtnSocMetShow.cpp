#include "server/BtnSocMetShow.h"

BtnSocMetShow::BtnSocMetShow(platform::Clip* parent)
    : platform::Clip(parent, QStringLiteral("btnSocMedShow")) {
    setY(openY);
}

void BtnSocMetShow::setOpenY(double y) {
    openY = y;
    setY(y);
}
