/*
 * Draws the stripe that ends a day's column, hidden until setPos gives it a grid cell and reused
 * across loads through hideThis.
 */
#include "weather/CloseElement.h"

#include "platform/controls/Picture.h"
#include "weather/HourlyFC.h"

CloseElement::CloseElement(platform::Clip* container, const QString& name)
    : platform::Clip(container, name) {
    bg = new platform::Picture(this, QStringLiteral("bg"), QStringLiteral("forecastPage"),
                               QStringLiteral("stripeEnd"));
    bg->setTouchTransparent();
    // ForecastDaily::contentBottom counts visible pieces only, so an unplaced one adds no height.
    setVisible(false);
}

void CloseElement::setPos(int column, int row) {
    // Qualified, since this class's setPos hides the base's.
    Clip::setPos(HourlyFC::placeOf(column, row));
    bg->setAlpha(HourlyFC::stripeAlpha(row));
    setVisible(true);
}

void CloseElement::hideThis() {
    setVisible(false);
}
