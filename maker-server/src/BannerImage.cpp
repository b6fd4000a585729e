/*
 * Tells the picture's type from its leading bytes alone and passes the whole file on unchanged;
 * nothing after the signature is looked at, and a file too short to hold one, or empty, is
 * refused.
 */
#include "BannerImage.h"

namespace maker {

PublishedFile::Rendered BannerImage::render(const std::string& bytes) {
    PublishedFile::Rendered rendered;
    const std::string_view head(bytes);
    if (head.starts_with("\x89PNG\r\n\x1A\n"))
        rendered.contentType = "image/png";
    else if (head.starts_with("\xFF\xD8\xFF"))
        rendered.contentType = "image/jpeg";
    else if (head.starts_with("GIF87a") || head.starts_with("GIF89a"))
        rendered.contentType = "image/gif";
    else {
        rendered.error = "the banner is not a PNG, JPEG or GIF picture";
        return rendered;
    }
    rendered.ok = true;
    rendered.body = bytes;
    return rendered;
}

} // namespace maker
