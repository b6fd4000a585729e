#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <functional>
#include <optional>

class QXmlStreamReader;

namespace platform {

// XML from outside is read in two passes: a streaming pass that only counts, then the tree.
// Building a tree takes time that grows with the square of the nesting depth, and reading a
// start tag with the square of its attributes, so one reply of a megabyte could hold the
// event loop for minutes. The counting pass gives up as soon as a document is deeper, larger
// or wider than its limits, having read no more of it than that.
namespace BoundedXml {

struct Limits {
    int maxDepth;
    int maxElements;
    int maxAttributes = 64; // on any one element
};

// Whether the text is one well-formed document within the limits, without a document type
// (no reply of ours has one, and it is where entity expansion would come from).
bool fits(const QByteArray& xml, const Limits& limits);
bool fits(const QString& xml, const Limits& limits);

// The text read once, token by token, within the limits: `each` is shown the reader at every
// token, so a caller can build what it needs in the same pass that checks the text. Whether the
// text fits, as `fits` says; when it does not, `each` may have seen part of it.
bool read(const QByteArray& xml, const Limits& limits,
          const std::function<void(const QXmlStreamReader&)>& each);
bool read(const QString& xml, const Limits& limits,
          const std::function<void(const QXmlStreamReader&)>& each);

// The document, or nothing when it does not fit.
std::optional<QDomDocument> parse(const QByteArray& xml, const Limits& limits);
std::optional<QDomDocument> parse(const QString& xml, const Limits& limits);

} // namespace BoundedXml

} // namespace platform
