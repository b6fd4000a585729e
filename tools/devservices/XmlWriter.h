#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writes an indented XML document the way the real services pretty-print theirs: a
// declaration, one element a line, two spaces a level, empty elements self-closed. Text and
// attribute values are escaped; characters that XML cannot carry are dropped.
class XmlWriter {
public:
    using Attributes = std::vector<std::pair<std::string_view, std::string>>;

    XmlWriter();

    XmlWriter& open(std::string_view name, const Attributes& attributes = {});
    XmlWriter& close();
    // An element holding only text, or self-closed when the text is empty.
    XmlWriter& element(std::string_view name, std::string_view text,
                       const Attributes& attributes = {});
    XmlWriter& empty(std::string_view name, const Attributes& attributes = {});
    // An element whose text is a CDATA section, as some services wrap their wordings.
    XmlWriter& cdata(std::string_view name, std::string_view text);
    // Closes what is still open and gives the document.
    std::string finish();

    static std::string escaped(std::string_view text, bool inAttribute);

private:
    void startTag(std::string_view name, const Attributes& attributes);

    std::string out_;
    std::vector<std::string> openElements_;
};
