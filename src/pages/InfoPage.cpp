#include "pages/InfoPage.h"

InfoPage::InfoPage(platform::Clip* parent)
    : platform::Page(parent, QStringLiteral("infoPage"), Axis::X, 790, 230) {
    setY(400);
}
