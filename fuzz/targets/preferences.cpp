// The preferences file as the app reads it at start: whatever it holds is taken into the model
// or refused whole, and what the model then writes reads back the same.
#include "FuzzInput.h"

#include "model/FramedXml.h"
#include "model/Model.h"
#include "model/Preferences.h"
#include "platform/io/Clock.h"
#include "platform/io/Storage.h"

#include <QDir>

namespace {
struct NoHost : PreferencesHost {
    void startTutorial() override {}
    void applyPreferences(bool) override {}
    void updateAdEverElem() override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::VirtualClock clock;
    static platform::Storage storage(clock, QDir::tempPath() + "/brevant-fuzz-preferences");
    static NoHost host;
    static Preferences preferences(storage, clock, host);
    const FuzzInput in{data, size};
    const QByteArray bytes(in.view().data(), qsizetype(in.view().size()));
    const auto root = FramedXml::read(bytes, Preferences::rootName);
    if (!root)
        return 0;
    Model::discardInstance();
    preferences.readInto(*root);
    const QString written = Preferences::preferencesText(Model::instance());
    const auto again = FramedXml::parse(written);
    FUZZ_REQUIRE(again && again->name == Preferences::rootName);
    preferences.readInto(*again);
    FUZZ_REQUIRE(Preferences::preferencesText(Model::instance()) == written);
    return 0;
}
