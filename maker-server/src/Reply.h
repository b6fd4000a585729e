#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace maker {

// What a route answers. Every script answers URL-encoded variables, errors included, so that
// the app's decoder always has something it can read and reject.
struct Reply {
    using Body = std::shared_ptr<const std::string>;

    int status = 200;
    std::string contentType = formType;
    // Shared, so that a reply kept by the server (the cached read list, a published file)
    // goes out without being copied. Never null.
    Body shared;

    const std::string& body() const { return *shared; }

    static constexpr const char* formType = "application/x-www-form-urlencoded";

    static Reply ok();
    static Reply variables(Body body) { return Reply{200, formType, std::move(body)}; }
    static Reply variables(std::string body) {
        return variables(std::make_shared<const std::string>(std::move(body)));
    }
    static Reply error(int status, std::string_view message);
};

} // namespace maker
