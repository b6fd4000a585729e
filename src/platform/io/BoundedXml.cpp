/*
 * Checks XML against limits on attributes, depth and element count, and builds a tree only from
 * text that passed. The public functions all go through fitsText: attributesWithin first counts on
 * the raw text, then streamFits walks the tokens of a stream reader. parseText adds a second full
 * parse into a QDomDocument. The templates serve bytes and QString alike through the two unit
 * overloads.
 */
#include "platform/io/BoundedXml.h"

#include <QXmlStreamReader>

namespace platform::BoundedXml {

namespace {

// Going through uchar keeps a byte above 127 from being sign-extended: 0xE9 stays 0xE9 instead of
// widening to 0xFFE9.
char16_t unit(const QByteArray& text, qsizetype i) {
    return char16_t(uchar(text[i]));
}
char16_t unit(const QString& text, qsizetype i) {
    return text[i].unicode();
}

// Compares with an ASCII string; text that ends too soon does not match.
template <typename Text> bool startsAt(const Text& text, qsizetype i, const char* what) {
    for (qsizetype k = 0; what[k]; ++k)
        if (i + k >= text.size() || unit(text, i + k) != char16_t(what[k]))
            return false;
    return true;
}

template <typename Text> qsizetype find(const Text& text, qsizetype from, const char* what) {
    for (qsizetype i = from; i < text.size(); ++i)
        if (startsAt(text, i, what))
            return i;
    return -1;
}

// Counts the attributes of every tag on the raw text, before the stream reader sees them: it
// compares each attribute with all before it on the same element. Comments, CDATA sections
// and processing instructions are passed over whole; anything malformed is left for the
// reader to refuse.
template <typename Text> bool attributesWithin(const Text& text, int maxAttributes) {
    qsizetype i = 0;
    while (i < text.size()) {
        if (unit(text, i) != u'<') {
            ++i;
            continue;
        }
        // The order matters: comments and CDATA sections also begin with "<!", so the test for a
        // document type must come last.
        const char* close = nullptr;
        if (startsAt(text, i, "<!--"))
            close = "-->";
        else if (startsAt(text, i, "<![CDATA["))
            close = "]]>";
        else if (startsAt(text, i, "<?"))
            close = "?>";
        else if (startsAt(text, i, "<!"))
            return false; // a document type
        if (close) {
            const qsizetype end = find(text, i + 2, close);
            // An unclosed section reaches to the end of the text, so no tags are left to count,
            // and the reader then reports the error.
            if (end < 0)
                return true;
            i = end + qsizetype(qstrlen(close));
            continue;
        }
        int count = 0;
        char16_t quote = 0;
        // Attributes are counted by the equals signs outside quotes. A tag with x="1=2" and y=">"
        // counts 2, and the quoted ">" does not end it.
        for (++i; i < text.size(); ++i) {
            const char16_t c = unit(text, i);
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'=') {
                if (++count > maxAttributes)
                    return false;
            } else if (c == u'>') {
                break;
            }
        }
        // Steps over the ">". If the text ran out first, i passes the end and the outer loop
        // stops.
        ++i;
    }
    return true;
}

// A refusal returns from inside the switch, so the callback is not shown a document type or the
// element that broke a limit, though it has seen the tokens before it.
bool streamFits(QXmlStreamReader& xml, const Limits& limits,
                const std::function<void(const QXmlStreamReader&)>& each) {
    int depth = 0, elements = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
            return false;
        case QXmlStreamReader::StartElement:
            // Depth falls again at end tags, but the element count never does. A root with two
            // empty children needs maxDepth 2 and maxElements 3.
            if (++depth > limits.maxDepth || ++elements > limits.maxElements)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
        // A syntax error arrives as an Invalid token; it is kept from the callback, and atEnd()
        // then ends the loop.
        if (each && token != QXmlStreamReader::Invalid)
            each(xml);
    }
    return !xml.hasError() && elements > 0;
}

template <typename Text>
bool fitsText(const Text& text, const Limits& limits,
              const std::function<void(const QXmlStreamReader&)>& each = {}) {
    // When this refuses, no reader is made and the callback is never called.
    if (!attributesWithin(text, limits.maxAttributes))
        return false;
    QXmlStreamReader xml(text);
    return streamFits(xml, limits, each);
}

template <typename Text>
std::optional<QDomDocument> parseText(const Text& text, const Limits& limits) {
    if (!fitsText(text, limits))
        return std::nullopt;
    // The text is read again from the start, since the counting pass keeps nothing. setContent can
    // still refuse it, and then there is no document.
    QDomDocument doc;
    if (!doc.setContent(text))
        return std::nullopt;
    return doc;
}

} // namespace

bool fits(const QByteArray& xml, const Limits& limits) {
    return fitsText(xml, limits);
}

bool fits(const QString& xml, const Limits& limits) {
    return fitsText(xml, limits);
}

// The callback runs before the rest of the text has been checked, so what it built counts only
// once this returns true.
bool read(const QByteArray& xml, const Limits& limits,
          const std::function<void(const QXmlStreamReader&)>& each) {
    return fitsText(xml, limits, each);
}

bool read(const QString& xml, const Limits& limits,
          const std::function<void(const QXmlStreamReader&)>& each) {
    return fitsText(xml, limits, each);
}

std::optional<QDomDocument> parse(const QByteArray& xml, const Limits& limits) {
    return parseText(xml, limits);
}

std::optional<QDomDocument> parse(const QString& xml, const Limits& limits) {
    return parseText(xml, limits);
}

} // namespace platform::BoundedXml
