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

namespace {

JsonWriter& threadsWriter() {
    thread_local JsonWriter writer;
    return writer;
}

} // namespace

ReadReply::ReadReply(std::string_view paramJson) : json_(threadsWriter()) {
    json_.clear();
    json_.beginObject().key("param").raw(paramJson).key("righe").beginArray();
}

void ReadReply::add(const StoredReadingView& row) {
    json_.beginObject()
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

std::string ReadReply::finish() {
    json_.endArray().endObject();
    return FormCodec::encode(json_.text(), "status=ok&myJson=");
}

} // namespace maker
