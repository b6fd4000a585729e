/*
 * Turns a reply of name=value pairs into decoded text pairs, looks values up by name, and rebuilds
 * a language pack's text from its pairs. Both directions go through percentDecode, which works on
 * bytes; UTF-8 is decoded only afterwards, since one character may span several escapes.
 */
#include "server/UrlVariables.h"

#include <QUrl>

namespace UrlVariables {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes %XX escapes; an escape whose byte is in `keep` stays as it is. A "%" that starts no
// escape is kept as a character.
QByteArray percentDecode(const QByteArray& in, const QByteArray& keep = {}) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size()) {
            const int hi = hexValue(in[i + 1]), lo = hexValue(in[i + 2]);
            if (hi >= 0 && lo >= 0) {
                const char byte = char(hi * 16 + lo);
                if (keep.contains(byte))
                    out.append(in.mid(i, 3));
                else
                    out.append(byte);
                i += 2;
                continue;
            }
        }
        out.append(in[i]);
    }
    return out;
}

} // namespace

std::optional<Pairs> parse(const QByteArray& body) {
    if (body.isEmpty())
        return std::nullopt;
    Pairs pairs;
    // The split comes before the decoding, so an escaped "&" or "=" stays inside its value. An
    // empty part, as after a trailing "&", has no "=" and refuses the whole body.
    for (const QByteArray& part : body.split('&')) {
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            return std::nullopt;
        pairs.append({QString::fromUtf8(percentDecode(part.left(eq))),
                      QString::fromUtf8(percentDecode(part.mid(eq + 1)))});
    }
    return pairs;
}

// The first pair of that name wins; a missing name and an empty value both give an empty string.
QString value(const Pairs& pairs, const QString& name) {
    for (const auto& [n, v] : pairs)
        if (n == name)
            return v;
    return {};
}

QString languagePackText(const Pairs& pairs) {
    QByteArray encoded;
    for (const auto& [n, v] : pairs) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(n) + '=' + QUrl::toPercentEncoding(v);
    }
    // "&" in a value travels as %26: this pass keeps it, the next one decodes it.
    const QByteArray uriDecoded = percentDecode(encoded, QByteArrayLiteral(";/?:@&=+$,#"));
    return QString::fromUtf8(percentDecode(uriDecoded));
}

} // namespace UrlVariables
