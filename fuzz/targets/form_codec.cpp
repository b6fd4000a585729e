// The maker server's form codec: a body it takes encodes again to one that decodes to the
// same fields.
#include "FuzzInput.h"

#include "FormCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput in{data, size};
    maker::FormCodec::decodeComponent(in.view());
    const auto decoded = maker::FormCodec::decode(in.view());
    if (!decoded.fields)
        return 0;
    std::vector<std::pair<std::string, std::string>> pairs(decoded.fields->begin(),
                                                           decoded.fields->end());
    const auto again = maker::FormCodec::decode(maker::FormCodec::encodePairs(pairs));
    FUZZ_REQUIRE(again.fields && *again.fields == *decoded.fields);
    return 0;
}
