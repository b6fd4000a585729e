#pragma once

#include "PublishedFile.h"

#include <string>

namespace maker {

// The information page's banner: served only when the file really is a PNG, JPEG or GIF,
// with the matching type, since the app shows nothing else.
class BannerImage {
public:
    static PublishedFile::Rendered render(const std::string& bytes);
};

} // namespace maker
