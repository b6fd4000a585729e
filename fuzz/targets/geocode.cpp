// The reverse-geocoding reply and the city text made of it.
#include "FuzzInput.h"

#include "location/GetLocation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput in{data, size};
    const QByteArray body(in.view().data(), qsizetype(in.view().size()));
    if (const std::optional<QDomDocument> doc = GetLocation::parseReply(body))
        if (const std::optional<QString> city = GetLocation::localitaOf(*doc))
            FUZZ_REQUIRE(!city->isEmpty()); // at least "-----"
    return 0;
}
