// Both weather services' replies as the pipeline reads them: the bounded parse, the
// city-not-found test and every value each adapter takes out, for every day asked.
#include "FuzzInput.h"

#include "platform/io/BoundedXml.h"
#include "weather/ServiceMeteo.h"
#include "weather/WeatherPipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ServiceMeteo services[] = {ServiceMeteo::worldWeatherOnline("http://wwo.test"),
                                            ServiceMeteo::openWeatherMap("http://owm.test")};
    const FuzzInput in{data, size};
    const QByteArray body(in.view().data(), qsizetype(in.view().size()));
    const auto doc = platform::BoundedXml::parse(body, ServiceMeteo::replyLimits);
    WeatherPipeline::isCityNotFound(body, doc.value_or(QDomDocument()));
    if (!doc)
        return 0;
    for (const ServiceMeteo& s : services) {
        s.utcTime(*doc);
        s.my_td_cond(*doc);
        s.my_temp_c(*doc);
        s.my_clear_humidity(*doc);
        ServiceMeteo::capitalizeCase(s.weatherDesc(*doc));
        const int first = s.firstDayForecast(*doc);
        FUZZ_REQUIRE(first >= 0 && first <= 6);
        s.my_country(*doc);
        for (int day = -1; day <= 6; ++day) {
            s.my_cond(*doc, day);
            s.temp_min_c(*doc, day);
            s.temp_max_c(*doc, day);
        }
    }
    return 0;
}
