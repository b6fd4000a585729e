#include "pages/Tutorial.h"

Tutorial::Tutorial(platform::Clip* parent) : platform::Clip(parent, QStringLiteral("tutorial")) {
    setY(-59);
}
