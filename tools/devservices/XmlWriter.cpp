/*
 * Appends a document to one string, while a stack of open element names supplies both the
 * indentation and the closing tags. Opening pushes a name and closing pops it; the calls that
 * write a whole element leave the stack as it was. Names are written exactly as given, and only
 * values are escaped or filtered.
 */
#include "XmlWriter.h"

namespace {

// Control characters other than tab and line ends are not allowed in XML 1.0.
bool isAllowed(char c) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
    // be dropped.
    return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

XmlWriter::XmlWriter() : out_("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") {}

std::string XmlWriter::escaped(std::string_view text, bool inAttribute) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += inAttribute ? "&quot;" : "\"";
            break;
        default:
            if (isAllowed(c))
                out += c;
        }
    }
    return out;
}

// Stops short of the closing bracket, so that the caller can end the tag as open or self-closed.
void XmlWriter::startTag(std::string_view name, const Attributes& attributes) {
    out_.append(openElements_.size() * 2, ' ');
    out_ += '<';
    out_ += name;
    for (const auto& [key, value] : attributes) {
        out_ += ' ';
        out_ += key;
        out_ += "=\"";
        out_ += escaped(value, true);
        out_ += '"';
    }
}

XmlWriter& XmlWriter::open(std::string_view name, const Attributes& attributes) {
    startTag(name, attributes);
    out_ += ">\n";
    openElements_.emplace_back(name);
    return *this;
}

XmlWriter& XmlWriter::close() {
    // A surplus close does nothing.
    if (openElements_.empty())
        return *this;
    const std::string name = std::move(openElements_.back());
    // Popped before indenting, so the closing tag lines up with its opening tag.
    openElements_.pop_back();
    out_.append(openElements_.size() * 2, ' ');
    out_ += "</" + name + ">\n";
    return *this;
}

XmlWriter& XmlWriter::element(std::string_view name, std::string_view text,
                              const Attributes& attributes) {
    startTag(name, attributes);
    if (text.empty()) {
        out_ += "/>\n";
        return *this;
    }
    out_ += '>';
    out_ += escaped(text, false);
    out_ += "</";
    out_ += name;
    out_ += ">\n";
    return *this;
}

XmlWriter& XmlWriter::empty(std::string_view name, const Attributes& attributes) {
    return element(name, {}, attributes);
}

XmlWriter& XmlWriter::cdata(std::string_view name, std::string_view text) {
    startTag(name, {});
    out_ += "><![CDATA[";
    // Filtering comes before the search, because dropping a control character can bring the parts
    // of a terminator together.
    std::string clean;
    for (char c : text)
        if (isAllowed(c))
            clean += c;
    // A section cannot hold its own terminator: split it across two sections.
    for (auto end = clean.find("]]>"); end != std::string::npos; end = clean.find("]]>", end)) {
        // The first section ends after the two brackets and the next begins with the ">". The
        // replacement is 15 characters long, and the search resumes just past it.
        clean.replace(end, 3, "]]]]><![CDATA[>");
        end += 15;
    }
    out_ += clean;
    out_ += "]]></";
    out_ += name;
    out_ += ">\n";
    return *this;
}

std::string XmlWriter::finish() {
    while (!openElements_.empty())
        close();
    // The buffer is moved out, so a writer serves for one document.
    return std::move(out_);
}
