#pragma once

#include "FormCodec.h"
#include "PublishedFile.h"
#include "RateLimiter.h"
#include "ReadReplyCache.h"
#include "ReadingStore.h"
#include "Reply.h"
#include "Settings.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace maker {

// A request as the routes see it, free of any socket, so that tests drive them directly. The
// texts are the caller's, valid while the request is handled.
struct HttpRequest {
    std::string_view method;
    std::string_view path;
    FormFields query;
    std::string_view body;
    std::string_view client; // the peer address, the key of the rate limit
};

// The moment a request is handled; passed in so that tests choose it.
struct Instant {
    std::chrono::steady_clock::time_point steady;
    std::int64_t unixSeconds = 0;
    static Instant now();
};

// The five scripts of the maker's server.
class Routes {
public:
    Routes(const Settings& settings, ReadingStore& store);

    // Serves any script; a write waits here until it is on disk.
    Reply handle(const HttpRequest& request, const Instant& now);
    // Serves a write without waiting: `answer` is called once, at once for a refused write,
    // else from the store's thread once the reading is on disk.
    using Answer = std::function<void(Reply)>;
    void write(const HttpRequest& request, const Instant& now, Answer answer);

    // Whether reads wait on the network, and are better served off the event loops.
    bool readsWait() const { return store_.readsWait(); }

    // The name that the log uses for a request: the route, never the path a client made up
    // (which could hold anything) nor the document script's name (which is not public).
    std::string_view routeName(std::string_view method, std::string_view path) const;

private:
    enum class Route { Write, Read, LangPack, Document, Banner, Unknown };
    Route route(std::string_view path) const;

    // The error for a request refused before its script runs.
    std::optional<Reply> refusal(const HttpRequest& request, const Instant& now, Route r);
    Reply read(const HttpRequest& request);
    Reply published(PublishedFile& file);
    Reply banner(const HttpRequest& request);

    ReadingStore& store_;
    bool useCache_;
    std::string paramJson_;
    std::string documentPath_;
    RateLimiter limiter_;
    ReadReplyCache cache_;
    PublishedFile langPack_;
    PublishedFile document_;
    PublishedFile banner_;
};

} // namespace maker
