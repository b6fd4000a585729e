/*
 * Writes one document with the JSON writer and reads it back with Qt's parser, so that escaping,
 * commas and nesting are judged by an independent reader.
 */
#include "JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using maker::JsonWriter;

TEST(JsonWriter, WritesTextThatAStrictParserReadsBackUnchanged) {
    // The \x07 escape ends at the "n", which is no hex digit, so the text holds a single BEL
    // there, a character JSON does not allow unescaped.
    const std::vector<std::string> texts = {"plain",       "quote \" inside", "back\\slash",
                                            "line\nbreak", "tab\tand\rcr",    "bell\x07nul",
                                            "Москва",      "القاهرة",         "</script>"};
    JsonWriter json;
    json.beginObject().key("texts").beginArray();
    for (const auto& text : texts)
        json.value(text);
    json.endArray().key("n").value(std::int64_t{-42}).key("empty").beginArray().endArray();
    // raw() must insert its argument as JSON: were it quoted as text, "k" would read back as a
    // string and the lookup of "a" would give 0.
    json.key("nested").beginObject().key("k").raw("{\"a\":1}").endObject().endObject();

    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(json.text()), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.text();
    const QJsonObject root = document.object();
    const QJsonArray parsed = root["texts"].toArray();
    // Checked before the loop, which would otherwise compare against missing elements.
    ASSERT_EQ(parsed.size(), static_cast<qsizetype>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(parsed[static_cast<qsizetype>(i)].toString().toStdString(), texts[i]);
    EXPECT_EQ(root["n"].toInt(), -42);
    EXPECT_TRUE(root["empty"].toArray().isEmpty());
    EXPECT_EQ(root["nested"].toObject()["k"].toObject()["a"].toInt(), 1);
}
