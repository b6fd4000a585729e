#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace maker {

// A reply built from a file that the maker may replace while the server runs: the file is
// read again only when its size, time or inode changes, and a file that is missing, too large
// or refused by its renderer gives an error reply instead of stopping the server.
class PublishedFile {
public:
    struct Rendered {
        bool ok = false;
        std::string body;        // the reply, when ok
        std::string contentType; // of the reply, when ok
        std::string error;       // why there is no reply
    };
    using Render = std::function<Rendered(const std::string& bytes)>;

    PublishedFile(std::string path, std::size_t maxBytes, Render render);

    // Never null.
    std::shared_ptr<const Rendered> current();

private:
    struct Stamp {
        long long size = -1;
        long long mtimeNs = 0;
        unsigned long long inode = 0;
        bool operator==(const Stamp&) const = default;
    };

    std::string path_;
    std::size_t maxBytes_;
    Render render_;
    std::mutex mutex_;
    Stamp stamp_;
    std::shared_ptr<const Rendered> rendered_;
};

} // namespace maker
