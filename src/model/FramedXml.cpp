/*
 * Turns names and texts into compact XML, and such XML back into a tree of elements. On the way
 * out, textElement escapes its text and hands it to element, which wraps finished markup. On the
 * way in, read decodes the framed bytes, parse builds the tree within a depth limit, and callers
 * look children up by name. A failure at any step of reading yields nothing rather than a partial
 * tree.
 */
#include "model/FramedXml.h"

#include "platform/io/BoundedXml.h"
#include "platform/io/Storage.h"

#include <QXmlStreamReader>

#include <limits>

namespace FramedXml {

namespace {
// Our files are three levels deep and hold at most a few hundred elements in their 64 KiB;
// anything far deeper or wider is not ours.
constexpr int maxDepth = 16;
constexpr platform::BoundedXml::Limits fileLimits{maxDepth, 20000};

// The character range of XML 1.0: U+0001, U+FFFE and surrogate values fail, so escaped leaves them
// out.
bool allowedInXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}
} // namespace

// The pointer leads into children, so it holds only while this element lives and that vector is
// unchanged.
const Element* Element::child(QStringView childName) const {
    for (const Element& c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

QStringList Element::childTexts(QStringView childName) const {
    QStringList out;
    for (const Element& c : children)
        if (c.name == childName)
            out.append(c.text);
    return out;
}

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A pair is judged as one code point and copied whole; the extra step of i keeps its low
        // half from being seen again as a lone surrogate.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (allowedInXml(QChar::surrogateToUcs4(c, text[i + 1])))
                out += text.mid(i, 2);
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        // A raw carriage return would come back as a line feed.
        case '\r':
            out += QLatin1String("&#13;");
            break;
        default:
            // Lone surrogates fail this too.
            if (!c.isSurrogate() && allowedInXml(c.unicode()))
                out += c;
        }
    }
    return out;
}

QString textElement(const QString& name, const QString& text) {
    return element(name, escaped(text));
}

// Neither argument is escaped here, so raw text has to come through textElement.
QString element(const QString& name, const QString& markup) {
    return QLatin1Char('<') + name + QLatin1Char('>') + markup + QLatin1String("</") + name +
           QLatin1Char('>');
}

std::optional<Element> parse(const QString& text) {
    if (!platform::BoundedXml::fits(text, fileLimits))
        return std::nullopt;
    QXmlStreamReader xml(text);
    std::optional<Element> root;
    // The path from the root to the element being read.
    std::vector<Element*> open;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            return std::nullopt;
        case QXmlStreamReader::StartElement: {
            if (open.empty() && root)
                return std::nullopt; // a second root
            if (int(open.size()) >= maxDepth)
                return std::nullopt;
            Element e{xml.name().toString(), {}, {}};
            if (open.empty()) {
                root = std::move(e);
                open.push_back(&*root);
            } else {
                // Growing this vector can move only closed siblings, which are no longer on the
                // open path, so the pointers to the ancestors stay valid.
                open.back()->children.push_back(std::move(e));
                open.push_back(&open.back()->children.back());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Character data can arrive in several pieces, for instance around child elements, so
            // it is appended.
            if (!open.empty())
                open.back()->text += xml.text();
            break;
        default:
            break;
        }
    }
    // The loop also ends at an error, so the tree built from a cut-off text is dropped here.
    if (xml.hasError() || !root)
        return std::nullopt;
    return root;
}

std::optional<Element> read(const std::optional<QByteArray>& bytes, const QString& rootName) {
    if (!bytes)
        return std::nullopt;
    const std::optional<QString> text = platform::FramedString::decode(*bytes);
    if (!text)
        return std::nullopt;
    std::optional<Element> root = parse(*text);
    if (!root || root->name != rootName)
        return std::nullopt;
    return root;
}

int leadingInteger(QStringView text, bool allowSign) {
    qsizetype i = 0;
    bool negative = false;
    if (allowSign && i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    qint64 value = 0;
    // One past the largest int, so that a minus sign can still reach the smallest. Capping at each
    // digit keeps the product inside 64 bits however long the text: "99999999999" stops at
    // 2147483648 and gives 2147483647, or -2147483648 after a minus.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(limit, value * 10 + (text[i].unicode() - '0'));
    if (negative)
        return int(std::max(-value, qint64(std::numeric_limits<int>::min())));
    return int(std::min(value, qint64(std::numeric_limits<int>::max())));
}

} // namespace FramedXml
