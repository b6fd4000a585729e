#include "ReadReply.h"

#include "FormCodec.h"
#include "JsonWriter.h"

namespace maker {

std::string ReadReply::paramJson(const ReadParams& params) {
    JsonWriter json;
    json.beginObject()
        .key("showNumMaxInterst")
        .value(params.showNumMaxInterst)
        .key("showAllADMob")
        .value(params.showAllADMob)
        .key("showCityADMob")
        .value(params.showCityADMob)
        .key("showEverADMob")
        .value(params.showEverADMob)
        .key("docVer")
        .value(params.docVer)
        .key("langPack4Ver")
        .value(params.langPack4Ver)
        .endObject();
    return json.text();
}

std::string ReadReply::render(const std::string& paramJson,
                              const std::vector<StoredReading>& rows) {
    JsonWriter json;
    json.beginObject().key("param").raw(paramJson).key("righe").beginArray();
    for (const auto& row : rows) {
        json.beginObject()
            .key("conditions")
            .value(row.conditions)
            .key("location")
            .value(row.location)
            .key("temperature")
            .value(row.temperature)
            .key("humidity")
            .value(row.humidity)
            .key("ts")
            .value(row.ts)
            .endObject();
    }
    json.endArray().endObject();
    return "status=ok&myJson=" + FormCodec::encode(json.text());
}

} // namespace maker
