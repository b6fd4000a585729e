#include "ReadReply.h"

#include "FormCodec.h"
#include "JsonWriter.h"

#include <utility>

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

std::string& threadsBuffer() {
    thread_local std::string buffer;
    return buffer;
}

// The fixed parts of a row, encoded once.
struct RowParts {
    std::string start = FormCodec::encode("{\"conditions\":");
    std::string location = FormCodec::encode(",\"location\":");
    std::string temperature = FormCodec::encode(",\"temperature\":");
    std::string humidity = FormCodec::encode(",\"humidity\":");
    std::string ts = FormCodec::encode(",\"ts\":");
    std::string end = FormCodec::encode("}");
    std::string comma = FormCodec::encode(",");
    std::string listEnd = FormCodec::encode("]}");
};

const RowParts& rowParts() {
    static const RowParts parts;
    return parts;
}

} // namespace

ReadReply::ReadReply(std::string_view paramJson) : out_(threadsBuffer()) {
    out_.assign("status=ok&myJson=");
    FormCodec::appendEncoded(out_, "{\"param\":");
    FormCodec::appendEncoded(out_, paramJson);
    FormCodec::appendEncoded(out_, ",\"righe\":[");
}

void ReadReply::add(const StoredReadingView& row) {
    const RowParts& parts = rowParts();
    if (!std::exchange(first_, false))
        out_ += parts.comma;
    out_ += parts.start;
    appendEncodedString(out_, row.conditions);
    out_ += parts.location;
    appendEncodedString(out_, row.location);
    out_ += parts.temperature;
    appendEncodedString(out_, row.temperature);
    out_ += parts.humidity;
    appendEncodedString(out_, row.humidity);
    out_ += parts.ts;
    out_ += std::to_string(row.ts); // digits and a minus sign, none of them encoded
    out_ += parts.end;
}

std::string ReadReply::finish() {
    out_ += rowParts().listEnd;
    return out_;
}

void ReadReply::appendEncodedString(std::string& out, std::string_view text) {
    out += "%22";
    JsonWriter::escaped(text,
                        [&](std::string_view piece) { FormCodec::appendEncoded(out, piece); });
    out += "%22";
}

} // namespace maker
