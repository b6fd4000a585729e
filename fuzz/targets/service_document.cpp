// The stored service document: read into the model or refused whole; what the model then
// writes reads back the same.
#include "FuzzInput.h"

#include "model/FramedXml.h"
#include "model/Model.h"
#include "model/ServiceDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput in{data, size};
    const QByteArray bytes(in.view().data(), qsizetype(in.view().size()));
    const auto root = FramedXml::read(bytes, ServiceDocument::rootName);
    if (!root)
        return 0;
    Model::discardInstance();
    ServiceDocument::readInto(*root);
    const QString written = ServiceDocument::documentText(Model::instance());
    const auto again = FramedXml::parse(written);
    FUZZ_REQUIRE(again && again->name == ServiceDocument::rootName);
    ServiceDocument::readInto(*again);
    FUZZ_REQUIRE(ServiceDocument::documentText(Model::instance()) == written);
    return 0;
}
