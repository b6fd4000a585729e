#pragma once

#include "platform/io/BoundedXml.h"

#include <QDomElement>
#include <QString>

#include <functional>

// Reading texts out of the language pack in use.
namespace LangText {
// What a language pack from outside may hold: nine languages of some two hundred keys each,
// five deep, leave room for many more languages.
inline constexpr platform::BoundedXml::Limits packLimits{12, 20000};

// The node of the language in use (currLang of the model) in the pack in use.
QDomElement currentNode();
// The text of a key in a language node; empty when the node lacks it.
QString text(const QDomElement& node, const QString& key);
// The text of a key in the language in use.
QString text(const QString& key);

// A name that follows the language in use: the key's text, or the English when the pack lacks
// it. For what assistive technology reads of a control that shows only a picture.
std::function<QString()> named(const QString& key, const QString& english);

// The key of an English weather description in the condition phrases: without whitespace,
// commas and slashes, lower case ("sand/dust whirls" gives "sanddustwhirls").
QString labelKey(const QString& description);
// The description in the language of the node, or the description itself when the node has no
// text for it.
QString getLabelTranslate(const QDomElement& node, const QString& description);
} // namespace LangText
