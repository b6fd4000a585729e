#pragma once

#include "platform/controls/Picture.h"

class ClippedPicture;

// A thermometer whose mercury column follows a temperature, 4 units per degree, from -20 °C
// to 60 °C.
class Termometro : public platform::Picture {
    Q_OBJECT
public:
    explicit Termometro(platform::Clip* parent, const QString& name = QStringLiteral("termometro"));

    ClippedPicture* mercurio;

    static constexpr double tempMin = -20, tempMax = 60;
    static constexpr double yMin = -20, yMax = -340;

    void setTermo(double celsius);
    // Where the column's top stands for a temperature.
    static double columnY(double celsius);
};
