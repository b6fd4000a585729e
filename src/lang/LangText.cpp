/*
 * Finds texts by walking the model's pack down to the current language and then to the key.
 */
#include "lang/LangText.h"

#include "model/Model.h"

namespace LangText {

QDomElement currentNode() {
    const Model& m = Model::instance();
    // A missing level gives a null element, whose own children are null too.
    return m.localLangPack.documentElement().firstChildElement("languages").firstChildElement(m.currLang);
}

QString text(const QDomElement& node, const QString& key) {
    if (node.isNull() || key.isEmpty()) return {};
    const QDomElement e = node.firstChildElement(key);
    return e.isNull() ? QString() : e.text();
}

QString text(const QString& key) { return text(currentNode(), key); }

} // namespace LangText
