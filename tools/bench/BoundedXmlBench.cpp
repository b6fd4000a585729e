// What the bounded reading of outside XML costs on the local services' real replies, against
// building the tree alone, and how soon it refuses a reply nested 200 000 deep.
#include "model/LangText.h"
#include "platform/io/BoundedXml.h"
#include "weather/ServiceMeteo.h"
#include "weather/TimeZoneLookup.h"

#include <benchmark/benchmark.h>

#include <QDomDocument>
#include <QFile>

namespace {

// The macro must be a string literal, as it is joined to the path pattern at compile time. A file
// that cannot be opened gives an empty body.
QByteArray source(const char* path) {
    QFile f(QStringLiteral(BREVANT_SOURCE_DIR "/%1").arg(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A body together with the limits that the bounded parser is given for it.
struct Reply {
    const char* name;
    QByteArray body;
    platform::BoundedXml::Limits limits;
};

// All bodies are built on the first call and kept, so file reading stays outside the timed loops.
// The index must be 0 to 5.
const Reply& reply(int i) {
    static const Reply replies[] = {
        {"three-hourly forecast", source("fuzz/seeds/forecast/milan-six-slots.xml"),
         ServiceMeteo::replyLimits},
        {"World Weather Online", source("fuzz/seeds/weather_adapters/wwo-tokyo.xml"),
         ServiceMeteo::replyLimits},
        {"Open Weather Map daily", source("fuzz/seeds/weather_adapters/owm-daily-lima.xml"),
         ServiceMeteo::replyLimits},
        {"time zone", source("fuzz/seeds/time_zone/milan.xml"), TimeZoneLookup::replyLimits},
        {"language pack", source("assets/lang/bvt_lang_pack.xml"), LangText::packLimits},
        {"200 000 nested", QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000),
         ServiceMeteo::replyLimits},
    };
    return replies[i];
}

void bounded(benchmark::State& state) {
    const Reply& r = reply(int(state.range(0)));
    state.SetLabel(r.name);
    // DoNotOptimize keeps the compiler from removing a parse whose result is unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::BoundedXml::parse(r.body, r.limits));
    state.SetBytesProcessed(state.iterations() * r.body.size());
}

void treeOnly(benchmark::State& state) {
    const Reply& r = reply(int(state.range(0)));
    state.SetLabel(r.name);
    // The document is created and destroyed inside the loop, so both are part of the measured
    // time.
    for (auto _ : state) {
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(r.body));
    }
    state.SetBytesProcessed(state.iterations() * r.body.size());
}

} // namespace

// The ranges are indexes into the replies; a new entry shifts or extends both.
BENCHMARK(bounded)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
// The tree alone, without the nested reply: that one takes minutes.
BENCHMARK(treeOnly)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
