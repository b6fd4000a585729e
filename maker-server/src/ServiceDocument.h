#pragma once

#include "PublishedFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace maker {

// The keys and ad identifiers that the app downloads when the read reply announces a newer
// docVer. The maker keeps them in an ini file ([document] wwolKeys, owmKeys, adPubs as comma
// lists, adInterst, docVer); each entry is checked for its shape so that a pasting mistake is
// caught here rather than in every app. The values are secrets: no message quotes them.
struct ServiceDocument {
    std::vector<std::string> wwolKeys;
    std::vector<std::string> owmKeys;
    std::vector<std::string> adPubs;
    std::string adInterst;
    std::int64_t docVer = 0;

    struct Parsed;
    static Parsed parse(std::string_view iniText);

    std::string json() const;
    // The document exchange's reply: status=ok&myJson=<the JSON text>.
    static PublishedFile::Rendered render(const std::string& iniText);
};

struct ServiceDocument::Parsed {
    std::optional<ServiceDocument> document;
    std::string error;
};

} // namespace maker
