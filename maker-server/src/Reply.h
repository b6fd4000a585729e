#pragma once

#include <string>
#include <string_view>

namespace maker {

// What a route answers. Every script answers URL-encoded variables, errors included, so that
// the app's decoder always has something it can read and reject.
struct Reply {
    int status = 200;
    std::string contentType = formType;
    std::string body;

    static constexpr const char* formType = "application/x-www-form-urlencoded";

    static Reply ok() { return variables("status=ok"); }
    static Reply variables(std::string body) { return Reply{200, formType, std::move(body)}; }
    static Reply error(int status, std::string_view message);
};

} // namespace maker
