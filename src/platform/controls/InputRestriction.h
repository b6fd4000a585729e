#pragma once

#include <QChar>
#include <QString>

#include <utility>
#include <vector>

namespace platform {

// The characters a text field accepts, written as a short string: "a-z" is an inclusive range
// of code points, every other character stands for itself ("A-Z a-z ," allows the letters, the
// space and the comma). The string may come from a downloaded file, so nothing in it is syntax
// beyond the range: brackets, backslashes and carets are plain characters, a hyphen that does
// not sit between two characters is itself allowed, and a reversed range ("z-a") allows
// nothing. Control characters and lone surrogate halves are never allowed, whatever the string
// says, so a field never takes a line break or half a character.
class InputRestriction {
public:
    // Allows nothing.
    InputRestriction() = default;
    explicit InputRestriction(const QString& charset);

    bool allows(char32_t c) const;
    // A QChar is one UTF-16 unit: a surrogate half on its own is never allowed.
    bool allows(QChar c) const { return allows(char32_t(c.unicode())); }
    // The text without the characters that are not allowed; a pair of surrogates is kept or
    // dropped as one character.
    QString filter(const QString& text) const;
    // True when not a single character is allowed.
    bool isEmpty() const { return ranges_.empty(); }
    const QString& charset() const { return charset_; }

private:
    QString charset_;
    // Sorted, disjoint, not adjacent: the allowed code points.
    std::vector<std::pair<char32_t, char32_t>> ranges_;
};

} // namespace platform
