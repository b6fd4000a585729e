#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Bodies of URL-encoded variables, as the maker server answers: name=value pairs joined by
// "&", names and values percent-encoded in UTF-8.
namespace UrlVariables {
using Pairs = QList<QPair<QString, QString>>;
// Nothing when the body is not such a body (empty, or a pair without "=").
std::optional<Pairs> parse(const QByteArray& body);
QString value(const Pairs& pairs, const QString& name);
// The text a language-pack reply stands for: the pairs encoded again, URI-decoded with the
// escapes of reserved characters kept, then every remaining escape decoded. One pair comes
// back as exactly name "=" value.
QString languagePackText(const Pairs& pairs);
} // namespace UrlVariables
