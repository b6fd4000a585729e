/*
 * Turns the server's reply text into a ReadReply in one pass. Text that is not a JSON object
 * returns the untouched defaults; otherwise each field is converted on its own, so one bad value
 * leaves the others usable.
 */
#include "model/ReadReply.h"

#include "model/JsonNumber.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Only the exact text counts: the JSON boolean true and the text "TRUE" both read as off.
bool switchOn(const QJsonObject& param, QLatin1StringView name) {
    const QJsonValue v = param.value(name);
    return v.isString() && v.toString() == QLatin1String("true");
}

} // namespace

ReadReply ReadReply::parse(const QString& json) {
    ReadReply reply;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return reply;
    reply.isObject = true;
    const QJsonObject root = doc.object();
    reply.righe = root.value(QLatin1String("righe")).toArray();
    // A missing or mistyped param becomes an empty object, so the lookups below fall to their
    // defaults.
    const QJsonObject param = root.value(QLatin1String("param")).toObject();
    reply.showNumMaxInterst =
        JsonNumber::truncated(param.value(QLatin1String("showNumMaxInterst")));
    reply.showAllADMob = switchOn(param, QLatin1String("showAllADMob"));
    reply.showCityADMob = switchOn(param, QLatin1String("showCityADMob"));
    reply.showEverADMob = switchOn(param, QLatin1String("showEverADMob"));
    reply.docVer = JsonNumber::real(param.value(QLatin1String("docVer")));
    reply.langPack4Ver = JsonNumber::whole(param.value(QLatin1String("langPack4Ver")));
    return reply;
}
