// A write to the maker server, decoded and validated as its route does; a reading that passes
// keeps within the bounds the store relies on.
#include "FuzzInput.h"

#include "FormCodec.h"
#include "ReadingValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput in{data, size};
    const auto decoded = maker::FormCodec::decode(in.view());
    if (!decoded.fields)
        return 0;
    const auto result = maker::ReadingValidator::validate(*decoded.fields);
    if (result.reading) {
        FUZZ_REQUIRE(result.reading->location.size() <= maker::ReadingValidator::maxLocationBytes);
        FUZZ_REQUIRE(result.reading->uuid.size() <= maker::ReadingValidator::maxUuidBytes);
    } else {
        FUZZ_REQUIRE(!result.error.empty());
    }
    return 0;
}
