// The maker server's settings file and the ini files it publishes from: read whole or refused
// with a reason.
#include "FuzzInput.h"

#include "LangPackReply.h"
#include "ServiceDocument.h"
#include "Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput in{data, size};
    const auto loaded = maker::Settings::parse(in.view(), "base");
    FUZZ_REQUIRE(loaded.settings || !loaded.error.empty());
    const auto document = maker::ServiceDocument::parse(in.view());
    FUZZ_REQUIRE(document.document || !document.error.empty());
    maker::LangPackReply::version(in.view());
    maker::LangPackReply::render(std::string(in.view()));
    return 0;
}
