#pragma once

#include "PublishedFile.h"

#include <string>
#include <string_view>

namespace maker {

// The language pack as one URL-encoded pair, split at the first "=" of its text (the one of
// the XML declaration). The app decodes the reply, encodes the pair again, URI-decodes it
// (keeping escapes of reserved characters) and finally unescapes every %XX that is left; so
// a "%" of the pack would be eaten by that last step if it were followed by two hex digits.
// Every "%" is therefore written as "%25" before the pair is encoded, and the chain yields
// the file byte for byte whatever it holds.
class LangPackReply {
public:
    static PublishedFile::Rendered render(const std::string& xml);
    // The text of the pack's <version> element, empty when there is none.
    static std::string version(std::string_view xml);
};

} // namespace maker
