// The forecast page's reply: the place, every slot's values and its times read as plain
// calendar stamps, and the display shift of any offset.
#include "FuzzInput.h"

#include "weather/ForecastDaily.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput in{data, size};
    const QByteArray body(in.view().data(), qsizetype(in.view().size()));
    ForecastDaily::getDateByString(QString::fromUtf8(body.left(64)));
    const auto forecast = ForecastDaily::readForecast(body);
    if (!forecast)
        return 0;
    ForecastDaily::trimCountry(forecast->name);
    for (const ForecastDaily::Slot& slot : forecast->times)
        FUZZ_REQUIRE(std::isfinite(slot.direction) && !std::isinf(slot.temperature) &&
                     !std::isinf(slot.speed));
    const double offset = forecast->latitude.toDouble();
    if (std::isfinite(offset) && std::abs(offset) < 1e6) {
        const int shift = ForecastDaily::displayShift(offset);
        FUZZ_REQUIRE(shift % 3 == 0 && shift <= offset);
    }
    return 0;
}
