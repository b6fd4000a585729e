#pragma once

#include "Gazetteer.h"
#include "WeatherGenerator.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// What a service answers to one GET: the status, the content type and the body.
struct ServiceReply {
    int status = 200;
    std::string contentType;
    std::string body;
};

// The five services, each on its own path, answering from the gazetteer and the weather
// generator. Knows nothing of sockets, so that every answer can be checked directly.
class ServiceRoutes {
public:
    // Decoded query parameters; when a name repeats, the first value counts.
    using Query = std::multimap<std::string, std::string>;

    ServiceRoutes(const Gazetteer& gazetteer, const WeatherGenerator& weather);

    static bool serves(std::string_view path);
    // The answer at Unix time `now`; paths that serves() refuses get a plain 404.
    ServiceReply answer(std::string_view path, const Query& query, std::int64_t now) const;

    static constexpr std::string_view wwoPath = "/free/v1/weather.ashx";
    static constexpr std::string_view owmDailyPath = "/data/2.5/forecast/daily";
    static constexpr std::string_view owmThreeHourlyPath = "/data/2.5/forecast";
    static constexpr std::string_view timeZonePath = "/maps/api/timezone/xml";
    static constexpr std::string_view geocodePath = "/maps/api/geocode/xml";
    // Page views, in the manner of a Matomo tracker: taken, logged and answered empty.
    static constexpr std::string_view trackerPath = "/matomo.php";

private:
    ServiceReply worldWeatherOnline(const Query& query, std::int64_t now) const;
    ServiceReply openWeatherMap(const Query& query, std::int64_t now, bool daily) const;
    ServiceReply timeZone(const Query& query) const;
    ServiceReply geocode(const Query& query) const;

    const Gazetteer& gazetteer_;
    const WeatherGenerator& weather_;
};
