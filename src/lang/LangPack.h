#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <optional>

// The language pack as a document: reading one from bytes, and what is read out of it.
// Packs arrive from the network and from a file anyone may have damaged, so a document counts
// as a pack only when it has the shape every reader relies on.
//
// Only one language is shown at a time, so a pack is read for the languages in use: the
// document then holds the header, English (the fallback) and those languages, and the others
// are read again from the same bytes when one of them is chosen. Every question below gets the
// same answer from such a document as from the whole pack, for the languages it holds.
namespace LangPack {

// Larger than any real pack by far; bytes beyond it are not a pack.
constexpr qsizetype maxBytes = 4 * 1024 * 1024;

// The pack compiled into the app, whole.
QDomDocument embedded();
// The pack compiled into the app, read for these languages.
QDomDocument embedded(const QStringList& codes);
// Strict UTF-8 (a leading byte-order mark is tolerated), well-formed XML and the shape of a
// pack, read for these languages; nothing otherwise.
std::optional<QDomDocument> parse(const QByteArray& bytes, const QStringList& codes);
// Bytes known to be a pack (compiled in, or accepted by `parse` before), read for other
// languages. The reading stops once it has what it keeps, so the rest is not checked again.
QDomDocument reread(const QByteArray& bytes, const QStringList& codes);
// A root `bvtlangpack` holding `languages`, a whole-number `version` and an English node.
bool isPack(const QDomDocument& pack);
std::optional<int> version(const QDomDocument& pack);
QDomElement languages(const QDomDocument& pack);
// The node of a language; the header elements (`version`, `charsetInput`, `list`) are no
// language, whatever a preference or a device says.
QDomElement languageNode(const QDomDocument& pack, const QString& code);
QString charsetInput(const QDomDocument& pack);

} // namespace LangPack
