#pragma once

#include <QDomElement>
#include <QString>

// Reading texts out of the language pack in use.
namespace LangText {
// The node of the language in use (currLang of the model) in the pack in use.
QDomElement currentNode();
// The text of a key in a language node; empty when the node lacks it.
QString text(const QDomElement& node, const QString& key);
// The text of a key in the language in use.
QString text(const QString& key);
} // namespace LangText
