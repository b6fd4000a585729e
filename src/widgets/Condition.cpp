#include "widgets/Condition.h"

#include "model/Model.h"

namespace {

using Table = QHash<QString, QString>;

// Written label by label, as the pictures are designed, then turned into a lookup.
Table byLabel(std::initializer_list<std::pair<const char*, std::initializer_list<int>>> rows) {
    Table t;
    for (const auto& [label, codes] : rows)
        for (int code : codes)
            t.insert(QString::number(code), QString::fromLatin1(label));
    return t;
}

} // namespace

const Table Condition::serviceMeteo0 = byLabel({
    {"sunny", {113}},
    {"partly_cloudy", {116}},
    {"cloudy", {119, 122}},
    {"hazy", {143}},
    {"fog", {248, 260}},
    {"p_c_rain", {176, 299, 305}},
    {"rainy", {308, 359, 362, 365}},
    {"showers", {185, 293, 296, 353, 374}},
    {"drizzle", {182, 266}},
    {"fair_drizzle", {263}},
    {"freezing_rain", {281, 284, 350, 377}},
    {"sleet", {302, 320, 356, 368}},
    {"rainy_snow", {227, 311, 314, 317, 371}},
    {"snow", {179, 326, 329}},
    {"snow_shower", {323, 392}},
    {"flurries", {332}},
    {"blowing_snow", {335}},
    {"winter_snow_watch", {338}},
    {"blizzard", {230, 395}},
    {"change_storm", {200}},
    {"thunder_storm", {386}},
    {"tstorm_rain", {389}},
    // Open Weather Map's 905 keeps its number when readings are translated for sharing.
    {"wind", {905}},
});

const Table Condition::serviceMeteo1 = byLabel({
    {"sunny", {800, 903, 904}},
    {"partly_cloudy", {801, 802}},
    {"m_cloudy", {803, 804}},
    {"hazy", {721}},
    {"fog", {701, 731, 741}},
    {"smoke", {711}},
    {"p_c_rain", {500}},
    {"rainy", {501, 502, 503, 504}},
    {"showers", {321}},
    {"drizzle", {300, 301}},
    {"fair_drizzle", {302, 310, 311, 312}},
    {"freezing_rain", {511, 520, 906}},
    {"sleet", {611}},
    {"rainy_snow", {521, 522}},
    {"snow", {601}},
    {"p_c_snow", {600}},
    {"m_c_snow", {602}},
    {"snow_shower", {621}},
    {"blizzard", {900, 901, 902}},
    {"thunder_storm", {200, 210, 211, 230}},
    {"tstorm_rain", {201, 202, 212, 221, 231, 232}},
    {"wind", {905}},
});

Condition::Condition(platform::Clip* parent, const QString& name)
    : platform::FrameClip(parent, name, QStringLiteral("condition")) {}

const Table* Condition::tableNamed(const QString& codeName) {
    if (codeName == QLatin1String("serviceMeteo0"))
        return &serviceMeteo0;
    if (codeName == QLatin1String("serviceMeteo1"))
        return &serviceMeteo1;
    return nullptr;
}

QString Condition::serviceInUse() {
    // Whoever switches the adapter in use stores its code here too, so the chosen service's
    // code names it, and before the adapters are chosen it stands for them.
    return Model::instance().meteoService;
}

void Condition::settaMeteo(const QString& code) {
    show(dbMode ? &serviceMeteo0 : tableNamed(serviceInUse()), code);
}

void Condition::settaMeteoEach3hours(const QString& code) {
    show(&serviceMeteo1, code);
}

void Condition::resettaMeteo() {
    gotoAndStop(1);
}

void Condition::show(const Table* table, const QString& code) {
    if (code.isEmpty() || !table)
        return;
    const auto it = table->find(code);
    // A code without a picture leaves the one shown.
    if (it != table->end())
        gotoAndStop(*it);
}
