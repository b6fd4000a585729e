#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The XML side of the app's own files: texts written without a declaration or whitespace
// between elements, and a small tree read back from them. The files are small and written by
// us, so a plain tree of names and texts is all a reader needs.
namespace FramedXml {

struct Element {
    QString name;
    // The element's own character data, without that of its children.
    QString text;
    std::vector<Element> children;

    // The first child of that name, or null.
    const Element* child(QStringView childName) const;
    // The texts of the children of that name, in document order.
    QStringList childTexts(QStringView childName) const;
};

// Element content with the markup characters escaped. Characters that XML cannot hold at all
// are dropped, so whatever is written can always be read back.
QString escaped(const QString& text);
// "<name>escaped text</name>"; an empty text still gives the open and close tags.
QString textElement(const QString& name, const QString& text);
// "<name>markup</name>", for content already made of elements.
QString element(const QString& name, const QString& markup);

// One element and its descendants, or nothing when the text is not well-formed, carries a
// document type, or nests deeper than any file of ours does.
std::optional<Element> parse(const QString& text);
// A whole file: the framed string, parsed, with the root element of that name.
std::optional<Element> read(const std::optional<QByteArray>& bytes, const QString& rootName);

// The whole number that a text begins with ("3x" gives 3), 0 when it begins with no digit;
// clamped to the range of int.
int leadingInteger(QStringView text, bool allowSign);

} // namespace FramedXml
