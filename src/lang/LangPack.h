#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <optional>

// The language pack as a document: reading one from bytes, and what is read out of it.
// Packs arrive from the network and from a file anyone may have damaged, so a document counts
// as a pack only when it has the shape every reader relies on.
namespace LangPack {

// Larger than any real pack by far; bytes beyond it are not a pack.
constexpr qsizetype maxBytes = 4 * 1024 * 1024;

// The pack compiled into the app.
QDomDocument embedded();
// Strict UTF-8 (a leading byte-order mark is tolerated), well-formed XML and the shape of a
// pack; nothing otherwise.
std::optional<QDomDocument> parse(const QByteArray& bytes);
// A root `bvtlangpack` holding `languages`, a whole-number `version` and an English node.
bool isPack(const QDomDocument& pack);
std::optional<int> version(const QDomDocument& pack);
QDomElement languages(const QDomDocument& pack);
// The node of a language; the header elements (`version`, `charsetInput`, `list`) are no
// language, whatever a preference or a device says.
QDomElement languageNode(const QDomDocument& pack, const QString& code);
QString charsetInput(const QDomDocument& pack);

} // namespace LangPack
