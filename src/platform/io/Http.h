#pragma once

#include "platform/io/Clock.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace platform {

// The app's HTTP client: GET and form POST, with a transfer time-out and a reply size cap.
// A request that times out, cannot connect, grows past the cap, is redirected away from its
// own scheme, host and port, or answers with a status of 500 or above or a client error
// without a body has failed; any other answer is a reply, and its status goes with it.
class Http {
public:
    enum class Method { Get, Post };
    struct Request {
        Method method = Method::Get;
        QUrl url;
        QByteArray body; // form-encoded, POST only
    };
    // status is 0 when no answer came at all; body is empty unless ok.
    using Done = std::function<void(bool ok, int status, const QByteArray& body)>;

    // A request under way; destroying it abandons the request, and its answer is never seen.
    class Pending {
    public:
        virtual ~Pending() = default;
    };

    Http(Clock& clock, int timeoutMs, qint64 maxReplyBytes);
    virtual ~Http();
    virtual std::unique_ptr<Pending> send(const Request& request, Done done);

    // Whether an answer of that status and body is a reply rather than a failure.
    static bool isAnswer(int status, const QByteArray& body);
    // A redirect is followed only where the request itself went, so that the keys in a query
    // never leave for another host, another port or another scheme.
    static bool sameOrigin(const QUrl& from, const QUrl& to);
    static constexpr int maxRedirects = 5;

    // name=value pairs, percent-encoded in UTF-8, joined by "&".
    static QByteArray formEncode(const QList<QPair<QString, QString>>& pairs);

protected:
    Clock& clock_;

private:
    int timeoutMs_;
    qint64 maxReplyBytes_;
    std::unique_ptr<QNetworkAccessManager> nam_;
};

// One request object of the app: a new request replaces the one under way, whose answer is
// then dropped.
class HttpRequest {
public:
    // Which answers are replies: the weather services send their own not-found answers with
    // client-error statuses, while for the maker server's scripts only a 200 is one.
    enum class Accepts { Answers, Only200 };
    explicit HttpRequest(Http& http, Accepts accepts = Accepts::Answers)
        : http_(http), accepts_(accepts) {}
    std::function<void(const QByteArray&)> onReply;
    std::function<void()> onFailure;

    void get(const QUrl& url);
    void postForm(const QUrl& url, const QList<QPair<QString, QString>>& pairs);
    void post(const QUrl& url, const QByteArray& body);
    void cancel() { pending_.reset(); }
    bool pending() const { return pending_ != nullptr; }

private:
    void send(Http::Request r);
    Http& http_;
    Accepts accepts_;
    std::unique_ptr<Http::Pending> pending_;
};

} // namespace platform
