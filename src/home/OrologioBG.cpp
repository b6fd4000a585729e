/*
 * Creates the bezel picture before the clock face, so that the face lies over it.
 */
#include "home/OrologioBG.h"

#include "home/Clock.h"
#include "platform/controls/Picture.h"

OrologioBG::OrologioBG(platform::Clip* parent) : platform::Clip(parent, QStringLiteral("bg")) {
    ghiera = new platform::Picture(this, QStringLiteral("ghiera"), QStringLiteral("ghiera"));
    clock = new Clock(this);
}
