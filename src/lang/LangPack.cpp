#include "lang/LangPack.h"

#include "model/LangText.h"
#include "platform/io/BoundedXml.h"

#include <QResource>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace LangPack {

namespace {

const QString english = QStringLiteral("en");

const QStringList& headerNames() {
    static const QStringList names{QStringLiteral("version"), QStringLiteral("charsetInput"),
                                   QStringLiteral("list")};
    return names;
}

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// In place: the resource is stored uncompressed.
QByteArray embeddedBytes() {
    return QResource(QStringLiteral(":/lang/bvt_lang_pack.xml")).uncompressedData();
}

std::optional<QString> decoded(const QByteArray& bytes) {
    if (bytes.size() > maxBytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    return text;
}

// Builds the tree of a pack from a reader's tokens, as the document reader would, but keeps of
// the first `languages` only the first header elements, English and the languages asked for:
// readers of a pack never look past the first element of a name. The rest is read past
// without a node.
class LanguageTree {
public:
    explicit LanguageTree(const QStringList& codes)
        : wanted_(headerNames() + QStringList{english}) {
        for (const QString& code : codes)
            if (!code.isEmpty() && !wanted_.contains(code))
                wanted_.append(code);
    }

    void take(const QXmlStreamReader& xml) {
        switch (xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            open_.append(keeps(xml.qualifiedName()) ? element(xml) : QDomElement());
            break;
        case QXmlStreamReader::EndElement:
            if (open_.isEmpty())
                break;
            // An element under `languages` that was kept is whole now.
            if (open_.size() == 3 && !open_.last().isNull())
                wanted_.removeOne(open_.last().tagName());
            open_.removeLast();
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            // Only inside the elements kept under `languages`.
            if (open_.size() >= 3 && !open_.last().isNull())
                if (const QDomNode n = leaf(xml); !n.isNull())
                    open_.last().appendChild(n);
            break;
        default:
            break;
        }
    }

    // Every element it keeps has been read to its end.
    bool complete() const { return wanted_.isEmpty(); }
    const QDomDocument& document() const { return doc_; }

private:
    bool keeps(QStringView name) const {
        switch (open_.size()) {
        case 0:
            return true; // the root
        case 1:
            return name == u"languages" && languages_.isNull();
        case 2:
            return !open_.last().isNull() && wanted_.contains(name); // under `languages`
        default:
            return !open_.last().isNull();
        }
    }

    QDomElement element(const QXmlStreamReader& xml) {
        QDomElement e = doc_.createElement(xml.qualifiedName().toString());
        // Declarations are attributes to the document reader, which reads without namespaces.
        for (const QXmlStreamNamespaceDeclaration& ns : xml.namespaceDeclarations())
            e.setAttribute(ns.prefix().isEmpty()
                               ? QStringLiteral("xmlns")
                               : QStringLiteral("xmlns:") + ns.prefix().toString(),
                           ns.namespaceUri().toString());
        for (const QXmlStreamAttribute& a : xml.attributes())
            e.setAttribute(a.qualifiedName().toString(), a.value().toString());
        if (open_.isEmpty())
            doc_.appendChild(e);
        else
            open_.last().appendChild(e);
        if (open_.size() == 1)
            languages_ = e;
        return e;
    }

    QDomNode leaf(const QXmlStreamReader& xml) {
        switch (xml.tokenType()) {
        case QXmlStreamReader::Characters:
            if (xml.isCDATA())
                return doc_.createCDATASection(xml.text().toString());
            // Spacing alone is no text to the document reader either.
            if (xml.text().trimmed().isEmpty())
                return {};
            return doc_.createTextNode(xml.text().toString());
        case QXmlStreamReader::Comment:
            return doc_.createComment(xml.text().toString());
        default:
            return doc_.createProcessingInstruction(xml.processingInstructionTarget().toString(),
                                                    xml.processingInstructionData().toString());
        }
    }

    QDomDocument doc_;
    QDomElement languages_;
    // The open elements, outermost first; a null one is being read past.
    QList<QDomElement> open_;
    // The elements under `languages` still to read.
    QStringList wanted_;
};

} // namespace

QDomDocument embedded() {
    QDomDocument pack;
    pack.setContent(embeddedBytes());
    return pack;
}

QDomDocument embedded(const QStringList& codes) {
    return reread(embeddedBytes(), codes);
}

std::optional<QDomDocument> parse(const QByteArray& bytes, const QStringList& codes) {
    const std::optional<QString> text = decoded(bytes);
    if (!text)
        return std::nullopt;
    LanguageTree tree(codes);
    // One pass both checks the text and builds the tree.
    if (!platform::BoundedXml::read(*text, LangText::packLimits,
                                    [&tree](const QXmlStreamReader& xml) { tree.take(xml); }))
        return std::nullopt;
    if (!isPack(tree.document()))
        return std::nullopt;
    return tree.document();
}

QDomDocument reread(const QByteArray& bytes, const QStringList& codes) {
    LanguageTree tree(codes);
    QXmlStreamReader xml(decoded(bytes).value_or(QString()));
    while (!tree.complete() && !xml.atEnd())
        if (xml.readNext() != QXmlStreamReader::Invalid)
            tree.take(xml);
    return tree.document();
}

bool isPack(const QDomDocument& pack) {
    return pack.documentElement().tagName() == QLatin1String("bvtlangpack") &&
           version(pack).has_value() && !languageNode(pack, english).isNull();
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
    if (code.isEmpty() || headerNames().contains(code))
        return {};
    return languages(pack).firstChildElement(code);
}

QString charsetInput(const QDomDocument& pack) {
    return languages(pack).firstChildElement(QStringLiteral("charsetInput")).text();
}

} // namespace LangPack
