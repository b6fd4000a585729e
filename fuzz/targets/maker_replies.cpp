// The maker server's replies as the app reads them: URL-encoded variables, the read reply's
// JSON with its rows and parameters.
#include "FuzzInput.h"

#include "model/ReadReply.h"
#include "server/UrlVariables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput in{data, size};
    const QByteArray body(in.view().data(), qsizetype(in.view().size()));
    const auto vars = UrlVariables::parse(body);
    if (!vars)
        return 0;
    const QString json = UrlVariables::value(*vars, QStringLiteral("myJson"));
    const ReadReply reply = ReadReply::parse(json);
    FUZZ_REQUIRE(reply.isObject || reply.righe.isEmpty());
    UrlVariables::languagePackText(*vars);
    return 0;
}
