// The read reply is written percent-encoded as it goes; it must be exactly what encoding the
// JSON writer's text gives, and read back unchanged through the app's steps.
#include "ReadReply.h"
#include "FormCodec.h"
#include "JsonWriter.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace maker;

TEST(ReadReply, IsTheJsonWritersTextEncodedAndReadsBackUnchanged) {
    std::string controls;
    for (char c = 1; c < 0x20; ++c)
        controls.push_back(c);
    controls.push_back('\x7f');
    const std::vector<StoredReadingView> rows = {
        {"113", "Milan, Italy", "21.5", "40", 1766500000},
        {"", "quote \" back\\slash %41 a+b=c&d ~-_.", "--", "0", -1},
        {"9999", controls, "-100", "100", 0},
        {"1", "Москва 日本 القاهرة", "70", "99.99", 4102444800},
    };
    const std::string param = ReadReply::paramJson(ReadParams{4, "true", "false", "false", 2, 130});

    ReadReply reply(param);
    JsonWriter json;
    json.beginObject().key("param").raw(param).key("righe").beginArray();
    for (const auto& row : rows) {
        reply.add(row);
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
    const std::string written = reply.finish();
    EXPECT_EQ(written, "status=ok&myJson=" + FormCodec::encode(json.text()));

    const QJsonArray parsed = test::myJson(written)["righe"].toArray();
    ASSERT_EQ(parsed.size(), qsizetype(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QJsonObject row = parsed[qsizetype(i)].toObject();
        EXPECT_EQ(row["location"].toString().toStdString(), rows[i].location) << i;
        EXPECT_EQ(row["conditions"].toString().toStdString(), rows[i].conditions) << i;
        EXPECT_EQ(row["ts"].toInteger(), rows[i].ts) << i;
    }
    // The buffer is the thread's own: the next reply starts afresh, with no rows.
    ReadReply empty(param);
    EXPECT_EQ(test::myJson(empty.finish())["righe"].toArray().size(), 0);
}
