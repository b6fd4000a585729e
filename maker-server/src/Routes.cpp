#include "Routes.h"

#include "BannerImage.h"
#include "LangPackReply.h"
#include "ReadReply.h"
#include "ReadingValidator.h"
#include "ServiceDocument.h"

#include <algorithm>
#include <future>

namespace maker {

namespace {

constexpr std::string_view writePath = "/tovrinLab/plemyWrite.php";
constexpr std::string_view readPath = "/tovrinLab/plemyRead.php";
constexpr std::string_view langPackPath = "/tovrinLab/bvt_4_lp.php";
constexpr std::string_view bannerPath = "/mobileapp/banner/banner.php";

// rn is the number of rows the list shows; missing means the usual 30.
std::optional<int> rowCount(const FormFields& fields) {
    const auto it = fields.find("rn");
    if (it == fields.end())
        return ReadReplyCache::maxRows;
    const std::string& text = it->second;
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::min(std::stoi(text), ReadReplyCache::maxRows);
}

} // namespace

Instant Instant::now() {
    return Instant{std::chrono::steady_clock::now(),
                   std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count()};
}

Routes::Routes(const Settings& settings, ReadingStore& store)
    : store_(store), useCache_(settings.readCache),
      paramJson_(ReadReply::paramJson(settings.params)),
      documentPath_(settings.documentSuffix.empty()
                        ? std::string()
                        : "/tovrinLab/read_document" + settings.documentSuffix + ".php"),
      limiter_(settings.requestsPerSecond, settings.burst),
      langPack_(settings.langPackFile, settings.maxFileBytes, LangPackReply::render),
      document_(settings.documentFile, settings.maxFileBytes, ServiceDocument::render),
      banner_(settings.bannerFile, settings.maxFileBytes, BannerImage::render) {}

Routes::Route Routes::route(std::string_view path) const {
    if (path == readPath)
        return Route::Read;
    if (path == writePath)
        return Route::Write;
    if (path == langPackPath)
        return Route::LangPack;
    if (!documentPath_.empty() && path == documentPath_)
        return Route::Document;
    if (path == bannerPath)
        return Route::Banner;
    return Route::Unknown;
}

std::string_view Routes::routeName(std::string_view method, std::string_view path) const {
    static constexpr std::string_view names[] = {"write",    "read",   "langpack",
                                                 "document", "banner", "unknown"};
    const Route r = route(path);
    const bool known = method == "GET" || method == "POST";
    return known ? names[static_cast<int>(r)] : "unknown";
}

std::optional<Reply> Routes::refusal(const HttpRequest& request, const Instant& now, Route r) {
    if (!limiter_.allow(request.client, now.steady))
        return Reply::error(429, "too many requests, try again later");
    // Only GET and POST name a script at all, as in the log.
    if (r == Route::Unknown || (request.method != "GET" && request.method != "POST"))
        return Reply::error(404, "unknown script");
    const bool wantsGet = r == Route::Banner;
    if (request.method != (wantsGet ? "GET" : "POST"))
        return Reply::error(405, wantsGet ? "use GET" : "use POST");
    return std::nullopt;
}

Reply Routes::handle(const HttpRequest& request, const Instant& now) {
    const Route r = route(request.path);
    if (r == Route::Write) {
        auto replied = std::make_shared<std::promise<Reply>>();
        std::future<Reply> reply = replied->get_future();
        write(request, now, [replied](Reply r) { replied->set_value(std::move(r)); });
        return reply.get();
    }
    if (auto refused = refusal(request, now, r))
        return std::move(*refused);
    switch (r) {
    case Route::Read:
        return read(request);
    case Route::LangPack:
        return published(langPack_);
    case Route::Document:
        return published(document_);
    case Route::Banner:
        return banner(request);
    case Route::Write:
    case Route::Unknown:
        break;
    }
    return Reply::error(404, "unknown script");
}

void Routes::write(const HttpRequest& request, const Instant& now, Answer answer) {
    if (auto refused = refusal(request, now, route(request.path)))
        return answer(std::move(*refused));
    const auto form = FormCodec::decode(request.body);
    if (!form.fields)
        return answer(Reply::error(400, "the body is not URL-encoded variables: " + form.error));
    auto checked = ReadingValidator::validate(*form.fields);
    if (!checked.reading)
        return answer(Reply::error(400, checked.error));
    store_.submit(std::move(*checked.reading), now.unixSeconds,
                  [this, answer = std::move(answer)](bool stored) {
                      if (!stored)
                          return answer(Reply::error(
                              503, "the reading could not be stored, try again later"));
                      // Dropped before the answer, so that the writer's next read shows its row.
                      cache_.invalidate();
                      answer(Reply::ok());
                  });
}

Reply Routes::read(const HttpRequest& request) {
    const auto form = FormCodec::decode(request.body);
    if (!form.fields)
        return Reply::error(400, "the body is not URL-encoded variables: " + form.error);
    const auto metodo = form.fields->find("metodo");
    if (metodo == form.fields->end() || metodo->second != "read")
        return Reply::error(400, "metodo must be read");
    const auto rows = rowCount(*form.fields);
    if (!rows)
        return Reply::error(400, "rn must be a whole number");

    auto unreadable = [] {
        return Reply::error(503, "the readings cannot be read, try again later");
    };
    std::string stamp;
    if (useCache_) {
        if (!store_.changeStamp(stamp))
            return unreadable();
        if (const auto cached = cache_.find(*rows, stamp))
            return Reply::variables(cached);
    }
    const auto generation = cache_.generation();
    ReadReply reply(paramJson_);
    if (!store_.visitLatest(*rows, [&](const StoredReadingView& row) { reply.add(row); }))
        return unreadable();
    auto body = std::make_shared<const std::string>(reply.finish());
    if (useCache_)
        cache_.store(*rows, generation, std::move(stamp), body);
    return Reply::variables(std::move(body));
}

Reply Routes::published(PublishedFile& file) {
    const auto rendered = file.current();
    if (!rendered->ok)
        return Reply::error(503, rendered->error);
    // The body stays in the rendered file, which the reply keeps alive.
    return Reply{200, rendered->contentType, Reply::Body(rendered, &rendered->body)};
}

Reply Routes::banner(const HttpRequest& request) {
    const auto appid = request.query.find("appid");
    if (appid == request.query.end() || appid->second != "BVT")
        return Reply::error(404, "no banner for this app");
    return published(banner_);
}

} // namespace maker
