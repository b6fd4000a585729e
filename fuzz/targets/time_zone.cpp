// The time-zone service's reply and the day shift it leads to.
#include "FuzzInput.h"

#include "weather/TimeZoneLookup.h"
#include "weather/WeatherPipeline.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput in{data, size};
    const QByteArray body(in.view().data(), qsizetype(in.view().size()));
    const double offset = TimeZoneLookup::offsetHours(body);
    // The offset is only known to be finite from here on, so a reply naming an absurd number of
    // hours must still move the date by one day at most, at either end of the day.
    FUZZ_REQUIRE(std::isfinite(offset));
    TimeZoneLookup::leadingInteger(QString::fromUtf8(body));
    for (const int hour : {0, 12, 23}) {
        const int shift = WeatherPipeline::dayShift(hour, 59, offset);
        FUZZ_REQUIRE(shift >= -1 && shift <= 1);
    }
    return 0;
}
