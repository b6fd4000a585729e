// The framing and the small XML reader of the app's own files, and the escaping that every
// written text goes through: whatever text is escaped reads back as itself, less what XML
// cannot hold.
#include "FuzzInput.h"

#include "model/FramedXml.h"
#include "platform/io/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput in{data, size};
    const QByteArray bytes(in.view().data(), qsizetype(in.view().size()));
    if (const auto text = platform::FramedString::decode(bytes)) {
        const auto encoded = platform::FramedString::encode(*text);
        FUZZ_REQUIRE(encoded && platform::FramedString::decode(*encoded) == text);
    }
    const QString text = QString::fromUtf8(bytes);
    FramedXml::parse(text);
    FramedXml::leadingInteger(text, true);
    FramedXml::leadingInteger(text, false);

    const QString escaped = FramedXml::escaped(text);
    const auto back = FramedXml::parse(FramedXml::textElement(QStringLiteral("t"), text));
    FUZZ_REQUIRE(back && back->name == u"t");
    FUZZ_REQUIRE(FramedXml::escaped(back->text) == escaped);
    return 0;
}
