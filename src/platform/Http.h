#pragma once

#include "platform/Clock.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace platform {

// The app's HTTP client: GET and form POST, with a transfer time-out and a reply size cap.
// A request that times out, cannot connect, grows past the cap or answers with a status of
// 500 or above has failed; any other answer is a reply, whatever its status.
class Http {
public:
    enum class Method { Get, Post };
    struct Request {
        Method method = Method::Get;
        QUrl url;
        QByteArray body; // form-encoded, POST only
    };
    using Done = std::function<void(bool ok, const QByteArray& body)>;

    // A request under way; destroying it abandons the request, and its answer is never seen.
    class Pending {
    public:
        virtual ~Pending() = default;
    };

    Http(Clock& clock, int timeoutMs, qint64 maxReplyBytes);
    virtual ~Http();
    virtual std::unique_ptr<Pending> send(const Request& request, Done done);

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
    explicit HttpRequest(Http& http) : http_(http) {}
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
    std::unique_ptr<Http::Pending> pending_;
};

} // namespace platform
