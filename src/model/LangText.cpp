#include "model/LangText.h"

#include "model/Model.h"

namespace LangText {

QDomElement currentNode() {
    const Model& m = Model::instance();
    return m.localLangPack.documentElement()
        .firstChildElement("languages")
        .firstChildElement(m.currLang);
}

QString text(const QDomElement& node, const QString& key) {
    if (node.isNull() || key.isEmpty())
        return {};
    const QDomElement e = node.firstChildElement(key);
    return e.isNull() ? QString() : e.text();
}

QString text(const QString& key) {
    return text(currentNode(), key);
}

QString labelKey(const QString& description) {
    QString key;
    key.reserve(description.size());
    for (const QChar c : description)
        if (!c.isSpace() && c != QLatin1Char(',') && c != QLatin1Char('/'))
            key.append(c);
    // The keys are element names in plain ASCII: lower-casing by the device's locale would
    // turn the "I" of "HIGH WIND" into a dotless i on a Turkish phone and miss the key.
    return key.toLower();
}

QString getLabelTranslate(const QDomElement& node, const QString& description) {
    const QString translated =
        text(node.firstChildElement(QStringLiteral("labelPrev")), labelKey(description));
    // An empty entry in a downloaded pack would blank the condition; the English is better.
    return translated.isEmpty() ? description : translated;
}

std::function<QString()> named(const QString& key, const QString& english) {
    return [key, english] {
        const QString t = text(key);
        return t.isEmpty() ? english : t;
    };
}

} // namespace LangText
