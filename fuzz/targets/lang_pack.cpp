// A language pack from the file or the network: the reader, what is read out of a pack, and
// the maker server's decoding chain that turns a reply into the pack's text.
#include "FuzzInput.h"

#include "lang/LangPack.h"
#include "model/LangText.h"
#include "platform/controls/InputRestriction.h"
#include "platform/io/BoundedXml.h"
#include "server/UrlVariables.h"

namespace {
void readOut(const QDomDocument& pack) {
    LangPack::version(pack);
    const QString charset = LangPack::charsetInput(pack);
    platform::InputRestriction(charset).filter(QStringLiteral("Zürich, Москва 東京"));
    for (const char* code : {"en", "it", "ar", "version", "list", ""}) {
        const QDomElement node = LangPack::languageNode(pack, QString::fromLatin1(code));
        LangText::text(node, QStringLiteral("Min"));
        LangText::getLabelTranslate(node, QStringLiteral("sand/dust whirls"));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput in{data, size};
    const QByteArray bytes(in.view().data(), qsizetype(in.view().size()));
    if (const auto pack = LangPack::parse(bytes, {QStringLiteral("it")})) {
        readOut(*pack);
        readOut(LangPack::reread(bytes, {QStringLiteral("ar")}));
    }
    if (const auto vars = UrlVariables::parse(bytes)) {
        const QString text = UrlVariables::languagePackText(*vars);
        if (const auto doc = platform::BoundedXml::parse(text, LangText::packLimits))
            if (LangPack::isPack(*doc))
                readOut(*doc);
    }
    return 0;
}
