/*
 * Serves a file from disk in rendered form and keeps the last rendering in memory. Each call stats
 * the file and compares its stamp with the one of the kept rendering, so the file is read and
 * rendered again only after a change. Failures found here are returned without being kept, so the
 * next call tries again.
 */
#include "PublishedFile.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace maker {

namespace {

std::shared_ptr<const PublishedFile::Rendered> failure(std::string error) {
    auto rendered = std::make_shared<PublishedFile::Rendered>();
    rendered->error = std::move(error);
    return rendered;
}

} // namespace

PublishedFile::PublishedFile(std::string path, std::size_t maxBytes, Render render)
    : path_(std::move(path)), maxBytes_(maxBytes), render_(std::move(render)) {}

std::shared_ptr<const PublishedFile::Rendered> PublishedFile::current() {
    if (path_.empty())
        return failure("not published on this server");
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return failure("not published yet");
    // The inode tells apart a file renamed into place with the same size and time.
    const Stamp stamp{static_cast<long long>(info.st_size),
                      static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
                          info.st_mtim.tv_nsec,
                      static_cast<unsigned long long>(info.st_ino)};

    // Held through reading and rendering, so callers that arrive together wait for one rendering.
    std::lock_guard lock(mutex_);
    if (rendered_ && stamp == stamp_)
        return rendered_;
    if (static_cast<std::size_t>(info.st_size) > maxBytes_)
        return failure("the published file is too large");
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof())
        return failure("the published file cannot be read");
    std::string content = std::move(bytes).str();
    // Checked again because the file may have grown since the stat.
    if (content.size() > maxBytes_)
        return failure("the published file is too large");
    // The file may have changed while it was read; the next request then reads it again.
    if (content.size() != static_cast<std::size_t>(stamp.size))
        return failure("the published file is being replaced");
    // A rendering that reports an error is kept too, until the stamp changes.
    rendered_ = std::make_shared<const Rendered>(render_(content));
    stamp_ = stamp;
    return rendered_;
}

} // namespace maker
