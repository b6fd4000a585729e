#include "lang/LangPack.h"

#include "model/LangText.h"
#include "platform/BoundedXml.h"

#include <QFile>
#include <QStringDecoder>

namespace LangPack {

namespace {

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

QDomDocument embedded() {
    QDomDocument pack;
    QFile f(QStringLiteral(":/lang/bvt_lang_pack.xml"));
    if (f.open(QIODevice::ReadOnly))
        pack.setContent(f.readAll());
    return pack;
}

std::optional<QDomDocument> parse(const QByteArray& bytes) {
    if (bytes.size() > maxBytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    const std::optional<QDomDocument> pack =
        platform::BoundedXml::parse(text, LangText::packLimits);
    if (!pack || !isPack(*pack))
        return std::nullopt;
    return pack;
}

bool isPack(const QDomDocument& pack) {
    return pack.documentElement().tagName() == QLatin1String("bvtlangpack") &&
           version(pack).has_value() && !languageNode(pack, QStringLiteral("en")).isNull();
}

std::optional<int> version(const QDomDocument& pack) {
    const QDomElement v = languages(pack).firstChildElement(QStringLiteral("version"));
    if (v.isNull())
        return std::nullopt;
    return wholeNumber(v.text());
}

QDomElement languages(const QDomDocument& pack) {
    return pack.documentElement().firstChildElement(QStringLiteral("languages"));
}

QDomElement languageNode(const QDomDocument& pack, const QString& code) {
    static const QStringList header{QStringLiteral("version"), QStringLiteral("charsetInput"),
                                    QStringLiteral("list")};
    if (code.isEmpty() || header.contains(code))
        return {};
    return languages(pack).firstChildElement(code);
}

QString charsetInput(const QDomDocument& pack) {
    return languages(pack).firstChildElement(QStringLiteral("charsetInput")).text();
}

} // namespace LangPack
