// The rich-text converter and the input restriction, on texts and charsets from outside (the
// language pack carries both). Input: the text, a zero byte, the charset.
#include "FuzzInput.h"

#include "platform/controls/InputRestriction.h"
#include "platform/drawing/Markup.h"

#include <QList>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput in{data, size};
    const QString text = QString::fromUtf8(in.first().data(), qsizetype(in.first().size()));
    const QString charset = QString::fromUtf8(in.second().data(), qsizetype(in.second().size()));
    platform::Markup::toQtHtml(text);
    platform::Markup::toPlainText(text);

    const platform::InputRestriction restriction(charset);
    const QString kept = restriction.filter(text);
    FUZZ_REQUIRE(restriction.filter(kept) == kept);
    for (const uint c : kept.toUcs4())
        FUZZ_REQUIRE(restriction.allows(char32_t(c)));
    return 0;
}
