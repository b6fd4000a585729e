#include "widgets/Termometro.h"

#include "widgets/ClippedPicture.h"

#include <cmath>

namespace {
// The glass bore that the column is seen through.
const QRectF bore(-7, -250, 14, 350);
} // namespace

Termometro::Termometro(platform::Clip* parent, const QString& name)
    : platform::Picture(parent, name, QStringLiteral("termometro")) {
    mercurio =
        new ClippedPicture(this, QStringLiteral("mercurio"), QStringLiteral("mercurio"), bore);
    setTermo(tempMin); // empty until a reading arrives
}

double Termometro::columnY(double t) {
    // The ends equal the formula's own values there; the column simply stops moving.
    if (t <= tempMin)
        return 80;
    if (t >= tempMax)
        return -240;
    return t / (tempMax - tempMin) * (yMax - yMin);
}

void Termometro::setTermo(double celsius) {
    if (std::isnan(celsius))
        return; // no reading: the column stays where it is
    mercurio->setY(columnY(celsius));
}
