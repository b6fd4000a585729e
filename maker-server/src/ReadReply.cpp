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
    // JSON's escapes, already percent-encoded; the hex digits of \u00XX need no encoding.
    static constexpr char hex[] = "0123456789abcdef";
    out += "%22";
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        FormCodec::appendEncoded(out, text.substr(plain, i - plain));
        plain = i + 1;
        switch (byte) {
        case '"':
            out += "%5C%22";
            break;
        case '\\':
            out += "%5C%5C";
            break;
        case '\n':
            out += "%5Cn";
            break;
        case '\r':
            out += "%5Cr";
            break;
        case '\t':
            out += "%5Ct";
            break;
        default:
            out += "%5Cu00";
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0x0F]);
        }
    }
    FormCodec::appendEncoded(out, text.substr(plain));
    out += "%22";
}

} // namespace maker
